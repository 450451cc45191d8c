#pragma once
// One segment of a pole: the start at the runner's hands, the center, or the tip. It reports its
// contacts to its pole, and every physics step keeps itself within 3 of its neighbour.
#include "game/runners/pole/RagDollPart.h"

namespace Kestro::Application::Entities {

class Stick;

class StickPart : public RagDollPart {
  KESTRO_REFLECTED(StickPart)

 public:
  static constexpr float resetRadius = 3.0f;

  // Set on the template: the neighbour part this one stays near; may be empty. Typed as the base
  // part, since a class's reflected fields cannot name the class itself.
  RagDollPart* relativePart = nullptr;
  bool isFreezed = false;

  // Every axis locked.
  void Freeze();
  // Moves only in the y-z plane and turns only about x.
  void Unfreeze();
  // Nothing locked, collider on, tweens stopped, then the force applied.
  void UnfreezeAll(const glm::vec3& force);
  void UnfreezeAll();
  void EnableCollider();
  void DisableCollider();
  Stick* GetStick() const { return parent; }

  void FixedUpdate() override;
  void OnCollisionEnter(const Engine::Physics::Collision& collision) override;
  void OnTriggerEnter(Engine::Physics::Collider& other) override;

 protected:
  void OnCreated() override;

 private:
  Stick* parent = nullptr;
};

}  // namespace Kestro::Application::Entities
