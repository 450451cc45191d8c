#pragma once
// The audio node that plays positional sounds: when woken it takes the application's spatial
// settings (the sound settings asset's globalSpatialSettings). Twenty sleep in its pool.
#include "framework/resources/audio/Sound.h"

namespace Kestro::Audio::Entities {

class SoundSpatial : public Sound {
  KESTRO_REFLECTED(SoundSpatial)

 public:
  void OnCreate() override;
};

}  // namespace Kestro::Audio::Entities
