#pragma once
// The cannon fires a ball every 3 s while it is enabled; a new enabling starts a new rhythm. The
// balls are obstacles of their own, thrown by one push and gone 1.9 s later.
#include "engine/tween/TweenHandle.h"
#include "framework/scene/Node.h"
#include "game/generation/obstacles/ObstacleBase.h"

namespace Kestro::Application::Generation {

class Cannon : public Kestro::Entities::Node {
  KESTRO_REFLECTED(Cannon)

 public:
  static constexpr float fireInterval = 3.0f;
  static glm::vec3 muzzleOffset() { return {0.0f, 2.5f, -4.0f}; }

  void OnEnable() override;
  void OnDisable() override;
  virtual void Fire();

 private:
  Engine::Tweening::TweenHandle rhythm;
};

class CannonBall : public Obstacle {
  KESTRO_REFLECTED(CannonBall)

 public:
  static constexpr float lifeTime = 1.7f;
  static constexpr float shrinkTime = 0.2f;
  void OnCreate() override;
  void OnDispose() override;

 private:
  Engine::Tweening::TweenHandle life;
};

}  // namespace Kestro::Application::Generation
