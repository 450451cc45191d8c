#pragma once
// Obstacles that physics moves: bowling pins that fall over when touched, boxes that burst
// apart, and the passive shafts whose body swings freely.
#include "game/generation/obstacles/ObstacleBase.h"

namespace Kestro::Application::Generation {

class PassiveObstacle : public ObstacleBase {
  KESTRO_REFLECTED(PassiveObstacle)

 public:
  void OnCreate() override;  // its velocity reset
};

// Stands still (kinematic) until a runner, a pole or another element knocks it over.
class BowlingPin : public PassiveObstacle {
  KESTRO_REFLECTED(BowlingPin)

 public:
  void OnCreate() override;
  void OnCollisionEnter(const Engine::Physics::Collision& collision) override;
};

// Bursts away from a runner that runs into it.
class Box : public PassiveObstacle {
  KESTRO_REFLECTED(Box)

 public:
  static constexpr float explosionRadius = 10.0f;
  static constexpr float explosionPower = 200.0f;
  void OnCollisionEnter(const Engine::Physics::Collision& collision) override;
};

class ShaftPassive : public PassiveObstacle {
  KESTRO_REFLECTED(ShaftPassive)

 public:
  Kestro::Entities::Node* shaftBody = nullptr;
  void OnDispose() override;  // the body still and its y turn back to 0
};

}  // namespace Kestro::Application::Generation
