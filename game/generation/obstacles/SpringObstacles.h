#pragma once
// Obstacles with a spring: the boxing glove that punches out, the springboard that throws a
// running runner up (its pole passes through it) and the trampoline that bounces at its own tilt.
#include "engine/tween/TweenHandle.h"
#include "game/generation/obstacles/ObstacleBase.h"

namespace Kestro::Application::Generation {

class SpringObstacle : public Obstacle {
  KESTRO_REFLECTED(SpringObstacle)

 public:
  Kestro::Entities::Node* glove = nullptr;
  Kestro::Entities::Node* spring = nullptr;
  Kestro::Entities::Node* springPoint = nullptr;
  virtual float changedSpringScale() const { return 3.0f; }

  void OnCreate() override;   // spring scale 1
  void Update() override;     // the glove follows the spring point
  void OnDispose() override;

 protected:
  // The spring's squeeze: to `peak` in `upTime`, back to 1 in `downTime` (out-elastic).
  void Bounce(const glm::vec3& peak, float upTime, float downTime);
  Engine::Tweening::TweenHandle springTween;
  glm::vec3 lastSpringPoint{0.0f};
};

class BoxingGlove : public SpringObstacle {
  KESTRO_REFLECTED(BoxingGlove)

 public:
  float changedSpringScale() const override { return 5.0f; }
  glm::vec3 GetPushVector(const glm::vec3& subjectPos) override;
  void OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision* collision) override;
};

class Springboard : public SpringObstacle {
  KESTRO_REFLECTED(Springboard)

 public:
  bool ignoreStick() const override { return true; }
  void OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision* collision) override;
};

class Trampoline : public Springboard {
  KESTRO_REFLECTED(Trampoline)

 public:
  static constexpr const char* animateTrampolineName = "animateTrampoline";
  // (0, 0.6, 0.3) turned about x by the trampoline's own x angle.
  glm::vec3 GetPushVector(const glm::vec3& subjectPos) override;
  void OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision* collision) override;
  void OnDispose() override;

 private:
  Engine::Tweening::TweenHandle trampolineTween;
};

}  // namespace Kestro::Application::Generation
