#pragma once
// The ears of the scene, on the main camera. Positional sources are heard from the most recently
// enabled live listener; without one, from the world origin looking along +z.
#include "engine/audio/Fwd.h"
#include "engine/core/Component.h"

namespace Engine::Audio {

class AudioListener : public Behaviour {
  KESTRO_REFLECTED(AudioListener)

 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem* system_ = nullptr;
};

}  // namespace Engine::Audio
