#pragma once
// Jelly blocks: soft cubes that wobble when touched. Landing on one from above pushes the runner
// up; running into its front face pushes it back. A dynamic one slides off along the track when
// it is struck from its far side, getting heavier the further it has slid.
#include "engine/tween/TweenHandle.h"
#include "game/generation/obstacles/ObstacleBase.h"

namespace Kestro::Application::Generation {

class JellyBlock : public Obstacle {
  KESTRO_REFLECTED(JellyBlock)

 public:
  glm::vec3 bottomMidPointOffset{0.0f};  // from its position to the middle of its top face
  float halfLength = 0.0f;               // half its depth along z

  void OnEnable() override;  // measures its collider
  void OnDispose() override;
  glm::vec3 GetPushVector(const glm::vec3& subjectPos) override;
  void OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision* collision) override;

 protected:
  void Wobble();
  Engine::Tweening::TweenHandle wobble;
};

class DynamicJellyBlock : public JellyBlock {
  KESTRO_REFLECTED(DynamicJellyBlock)

 public:
  static constexpr float slideSpeed = 17.5f;
  Engine::Physics::Rigidbody* rigidbody = nullptr;
  float defaultMass = 10.0f;
  float massIncrementFactor = 1.0f;
  float startZPosition = 0.0f;

  void Awake() override;
  void FinishComposing() override;
  void OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision* collision) override;
};

// Stays where it is laid.
class StaticJellyBlock : public JellyBlock {
  KESTRO_REFLECTED(StaticJellyBlock)
};

}  // namespace Kestro::Application::Generation
