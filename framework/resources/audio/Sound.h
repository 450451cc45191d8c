#pragma once
// The audio node that plays flat sounds; twenty sleep in its pool from the start.
#include "framework/resources/audio/AudioNode.h"

namespace Kestro::Audio::Entities {

class Sound : public Node {
  KESTRO_REFLECTED(Sound)

 public:
  static constexpr int poolStartElementsCount = 20;
  int GetPoolStartElementsCount() const override { return poolStartElementsCount; }
};

}  // namespace Kestro::Audio::Entities
