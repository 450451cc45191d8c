#pragma once
// The obstacle family as far as runners read it: whether a contact kills, the speed it gives the
// runner that touches it, and the kinds runners treat specially (springboards and trampolines,
// teslas and lasers). Their own behaviour (blinks, springs, flicker, the contact events) is
// completed with the obstacles themselves.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Fwd.h"
#include "game/generation/elements/DynamicGenerationElement.h"

namespace Kestro::Application::Generation {

class ObstacleBase : public DynamicGenerationElement {
  KESTRO_REFLECTED(ObstacleBase)

 public:
  // Contacts of the pole do not count for this obstacle.
  virtual bool ignoreStick() const { return false; }
};

class Obstacle : public ObstacleBase {
  KESTRO_REFLECTED(Obstacle)

 public:
  static constexpr const char* materialColorName = "_FinalColor";

  bool isDeadly = false;  // authored per template
  // Effects that play on every contact add themselves here.
  std::vector<std::function<void(Engine::Physics::Collider*)>> interaction;

  // The speed a runner touching it at subjectPos is given; none for a plain obstacle.
  virtual glm::vec3 GetPushVector(const glm::vec3& subjectPos);
  virtual void Reset() {}
};

// Throws a running runner into the air; its pole passes through it.
class Springboard : public Obstacle {
  KESTRO_REFLECTED(Springboard)

 public:
  bool ignoreStick() const override { return true; }
};

class Trampoline : public Springboard {
  KESTRO_REFLECTED(Trampoline)

 public:
  // (0, 0.6, 0.3) turned about x by the trampoline's own x angle.
  glm::vec3 GetPushVector(const glm::vec3& subjectPos) override;
};

// Electric arcs and lasers kill a runner whose body touches them, whatever isDeadly says.
class TeslaBase : public Obstacle {
  KESTRO_REFLECTED(TeslaBase)
};

class LaserBase : public Obstacle {
  KESTRO_REFLECTED(LaserBase)
};

}  // namespace Kestro::Application::Generation
