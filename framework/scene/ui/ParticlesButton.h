#pragma once
// A button whose raw image scrolls its texture upwards (sparkles rising through the face).
#include "engine/ui/Fwd.h"
#include "framework/scene/ui/Button.h"

namespace Kestro::Entities {

class ParticlesButton : public Button {
  KESTRO_REFLECTED(ParticlesButton)

 public:
  Engine::UI::RawImage* image = nullptr;
  float speed = 0.0f;          // texture units per second
  float particleAngle = 0.0f;  // degrees about z
  float yUVCoordinate = 0.0f;  // scroll position

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Kestro::Entities
