#pragma once
// The runner sandbox (`kestro --scene runner-sandbox`): a fixed test track to play the player's
// runner on before the generated track exists. Its root carries this component: once the game is
// up it starts the race with the player in control, puts the finish at `finishZ`, and keeps the
// main camera behind the runner (a plain follow; the race camera comes with its own work).
#include <glm/glm.hpp>

#include "game/core/entities/Entity.h"

namespace Kestro::Application::Entities {

class RunnerSandbox : public Entity {
  KESTRO_REFLECTED(RunnerSandbox)

 public:
  float finishZ = 300.0f;
  glm::vec3 cameraOffset{-3.0f, 4.0f, -8.0f};
  glm::vec3 cameraRotation{15.0f, 18.0f, 0.0f};
  float cameraDamping = 0.15f;  // share of the way per frame

  void Update() override;
  void LateUpdate() override;

 private:
  bool started_ = false;
  bool placed_ = false;
};

}  // namespace Kestro::Application::Entities
