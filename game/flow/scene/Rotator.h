#pragma once
// Spins its object in its own axes: `rotation` is the speed in degrees per second at 60 frames per
// second (a fixed step per frame, as the spinners were authored).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Kestro::Application::Entities {

class Rotator : public Engine::Behaviour {
  KESTRO_REFLECTED(Rotator)

 public:
  glm::vec3 rotation{0.0f};

  void Update() override;
};

}  // namespace Kestro::Application::Entities
