#pragma once
// A bear trap: it springs once when touched (jaws snap shut, it jumps and turns) and cannot spring
// again until it has been back in its pool, because its collider stays off.
#include "engine/tween/TweenHandle.h"
#include "game/generation/obstacles/ObstacleBase.h"

namespace Kestro::Application::Generation {

class Trap : public Obstacle {
  KESTRO_REFLECTED(Trap)

 public:
  static constexpr float animationTime = 0.12f;
  static constexpr float finishAngle = 65.0f;

  Kestro::Entities::Node* leftPart = nullptr;
  Kestro::Entities::Node* rightPart = nullptr;
  Engine::Physics::Collider* collider = nullptr;

  glm::vec3 GetPushVector(const glm::vec3& subjectPos) override;
  void Awake() override;
  void OnCreate() override;
  void OnDispose() override;
  void OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision* collision) override;
  bool IsArmed() const;

 private:
  void KillTweens();
  Engine::Tweening::TweenHandle jaws[2];
  Engine::Tweening::TweenHandle turn, hop;
};

}  // namespace Kestro::Application::Generation
