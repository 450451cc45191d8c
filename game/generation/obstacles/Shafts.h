#pragma once
// Shafts: bars that turn about their own upright axis or slide a handle back and forth. Shafts on
// the left of the track (x < 0) turn the other way from those on the right, so a pair mirrors.
#include "game/generation/obstacles/ObstacleBase.h"

namespace Kestro::Application::Generation {

class Shaft : public Obstacle {
  KESTRO_REFLECTED(Shaft)

 public:
  float speed = 1.0f;
  glm::vec3 GetPushVector(const glm::vec3& subjectPos) override;
};

class RotatingShaft : public Shaft {
  KESTRO_REFLECTED(RotatingShaft)

 public:
  // +1 at x >= 0 (the middle lane included), -1 on the left.
  float Side() const;
  void Update() override;
};

// Moves its handle between 0 and `length` along the handle's local z.
class SlidingShaft : public Shaft {
  KESTRO_REFLECTED(SlidingShaft)

 public:
  Kestro::Entities::Node* handle = nullptr;
  float length = 5.0f;
  float speedMod = 1.0f;

  void OnCreate() override;
  void Update() override;

 protected:
  virtual int Axis() const { return 2; }
};

class SlidingShaftVertical : public SlidingShaft {
  KESTRO_REFLECTED(SlidingShaftVertical)

 protected:
  int Axis() const override { return 1; }
};

}  // namespace Kestro::Application::Generation
