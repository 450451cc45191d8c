#pragma once
// Obstacles whose motion is authored (cyclers and their point callbacks) and that announce the
// moments of it for the sounds: saws showing and hiding, guillotines and hammers falling, spikes
// coming out and going back. Also the bomb that bursts on contact and the walls that bounce back.
#include "game/generation/obstacles/ObstacleBase.h"

namespace Kestro::Application::Generation {

class Bomb : public Obstacle {
  KESTRO_REFLECTED(Bomb)

 public:
  glm::vec3 GetPushVector(const glm::vec3& subjectPos) override;
  // The feedback, a bang where it stood, and back to its pool.
  void OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision* collision) override;
};

// An invisible wall that throws a runner back.
class InvisibleWallBouncer : public Obstacle {
  KESTRO_REFLECTED(InvisibleWallBouncer)

 public:
  static constexpr const char* characterLayerName = "Character";
  glm::vec3 GetPushVector(const glm::vec3& subjectPos) override;
};

class SawSliding : public Obstacle {
  KESTRO_REFLECTED(SawSliding)

 public:
  void OnCreate() override;   // SawShown(self, 0.1)
  void OnDispose() override;  // SawDestroyed(self)
};

class SawBig : public Obstacle {
  KESTRO_REFLECTED(SawBig)

 public:
  void OnSawStartShowing(float animationTime);
  void OnSawStartHiding(float animationTime);
};

class Guillotine : public Obstacle {
  KESTRO_REFLECTED(Guillotine)

 public:
  void OnGuillotineFallen();
};

class PendulumHammer1 : public Obstacle {
  KESTRO_REFLECTED(PendulumHammer1)

 public:
  void OnHammerFallen();
};

class SpikesMoving : public Obstacle {
  KESTRO_REFLECTED(SpikesMoving)

 public:
  void OnSpikeShown();
  void OnSpikeHidden();
};

}  // namespace Kestro::Application::Generation
