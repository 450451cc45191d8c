#pragma once
// The runner of the store's 3D stage, wearing the chosen skin (its mesh changer) and holding the
// chosen pole. It drops from the stage's spawn point onto the platform, squashes as it lands and
// raises StoreCharacterLanded.
#include <glm/glm.hpp>

#include "engine/render/Fwd.h"
#include "game/core/entities/Entity.h"

namespace Kestro::Application::Entities {

class StoreCharacter : public Entity {
  KESTRO_REFLECTED(StoreCharacter)

 public:
  static constexpr float fallTime = 0.5f;
  // Turned three-quarters towards the menu camera, which looks along +z like the runner.
  static constexpr float landingRotationY = 155.0f;

  // Set in the template.
  Kestro::Entities::Node* figure = nullptr;
  Kestro::Entities::Node* stick = nullptr;  // the held pole's look
  Engine::Render::ParticleSystem* landingParticles = nullptr;

  // Falls to `landPoint` (local to the stage) in fallTime, then lands.
  void StartFallAnimation(const glm::vec3& landPoint);
  // The held pole shows the chosen pole.
  void UpdateStick();

  void OnCreate() override;
  int GetPoolStartElementsCount() const override { return 2; }

 private:
  void Land();
};

}  // namespace Kestro::Application::Entities
