#pragma once
// The runner of the store's 3D stage, wearing the chosen skin (its mesh changer) and holding the
// chosen pole. It drops from the stage's spawn point onto the platform tumbling in the air, lands
// with a squash (its animator's own), idles there and raises StoreCharacterLanded.
#include <glm/glm.hpp>

#include "engine/animation/Fwd.h"
#include "engine/render/Fwd.h"
#include "game/core/entities/Entity.h"

namespace Kestro::Application::Entities {

class StoreCharacter : public Entity {
  KESTRO_REFLECTED(StoreCharacter)

 public:
  static constexpr float fallTime = 0.5f;
  // Local to the stage, which is turned so that this faces the camera three-quarters.
  static constexpr float landingRotationY = -45.0f;
  // The runner controller's names (assets/Animations/Runner).
  static constexpr const char* jumpParameter = "IsJump";
  static constexpr const char* idleState = "Idle";
  static constexpr const char* flyState = "Fly";

  // Set in the template.
  Kestro::Entities::Node* figure = nullptr;
  Kestro::Entities::Node* stick = nullptr;  // the held pole's look
  Engine::Render::ParticleSystem* landingParticles = nullptr;
  // Found below it when created.
  Engine::Animation::Animator* animator = nullptr;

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
