/*
 * Adds a scrolling picture to a button: each frame it sets the image's angle and slides its
 * texture window vertically, after the normal button update.
 */
#include "framework/scene/ui/ParticlesButton.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"

namespace Kestro::Entities {

KESTRO_TYPE(ParticlesButton, "Kestro.Entities.ParticlesButton", Button)
void ParticlesButton::Reflect(Engine::TypeBuilder<ParticlesButton>& t) {
  t.field("image", &ParticlesButton::image)
      .field("speed", &ParticlesButton::speed)
      .field("particleAngle", &ParticlesButton::particleAngle);
}

void ParticlesButton::Update() {
  Button::Update();
  if (!image) return;
  image->transform().SetLocalEulerAngles({0.0f, 0.0f, particleAngle});
  // Scaled by frame time to keep the speed independent of the frame rate: 0.5 over a 0.02 second
  // frame adds 0.01.
  yUVCoordinate += speed * world().time().deltaTime;
  image->uvRect = {0.0f, yUVCoordinate, 1.0f, 1.0f};
}

void ParticlesButton::OnEnable() {
  Button::OnEnable();
  isPaused = false;
}

void ParticlesButton::OnDisable() {
  Button::OnDisable();
  StopTweens(true, false);
}

}  // namespace Kestro::Entities
