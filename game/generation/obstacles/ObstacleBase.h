#pragma once
// The obstacle family's common part. An obstacle reports every first contact of a runner's body
// or of a counted pole (one held by a runner and not in its jump animation) on the game's events,
// answers what runners ask (is it deadly, which speed does it push with, does it ignore poles),
// and blinks and throws a spark where it was touched.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Fwd.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenHandle.h"
#include "game/generation/elements/DynamicGenerationElement.h"

namespace Engine::Render {
class MeshRenderer;
}
namespace Kestro::Application::Entities {
class Character;
class Stick;
}  // namespace Kestro::Application::Entities

namespace Kestro::Application::Generation {

class ObstacleBase : public DynamicGenerationElement {
  KESTRO_REFLECTED(ObstacleBase)

 public:
  // Contacts of a pole alone do not count for this obstacle.
  virtual bool ignoreStick() const { return false; }

  // The engine's four contact entries; parts with colliders of their own reach them through an
  // ObstacleContactRelay.
  void OnCollisionEnter(const Engine::Physics::Collision& collision) override;
  void OnCollisionExit(const Engine::Physics::Collision& collision) override;
  void OnTriggerEnter(Engine::Physics::Collider& other) override;
  void OnTriggerExit(Engine::Physics::Collider& other) override;

  virtual void OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision* collision);
  virtual void OnContactFinished(Engine::Physics::Collider& other);
  // Routes a contact: the runner's body counts always, a pole only when it counts and the obstacle
  // does not ignore poles; raises the collision events.
  virtual void OnInteractionEnter(Engine::Physics::Collider& other, const Engine::Physics::Collision* collision);
  virtual void OnInteractionExit(Engine::Physics::Collider& other);

  // The pole a collider belongs to, when it is held by a runner and not in its jump animation.
  static Entities::Stick* CountedStick(Engine::Physics::Collider& other);
  // The runner on the collider's own object.
  static Entities::Character* RunnerOf(Engine::Physics::Collider& other);
};

class Obstacle : public ObstacleBase {
  KESTRO_REFLECTED(Obstacle)

 public:
  static constexpr const char* materialColorName = "_FinalColor";
  static constexpr float blinkAlpha = 150.0f / 255.0f;
  static constexpr float blinkTime = 0.25f;

  bool isDeadly = false;  // authored per template
  // Effects that play on every contact add themselves here.
  std::vector<std::function<void(Engine::Physics::Collider*)>> interaction;
  Engine::Render::MaterialPropertyBlock mpBlock;
  Engine::Render::MeshRenderer* meshRenderer = nullptr;  // the first mesh renderer below it

  // The speed a runner touching it at subjectPos is given; none for a plain obstacle.
  virtual glm::vec3 GetPushVector(const glm::vec3& subjectPos);
  virtual void SpawnCollisionParticle(Engine::Physics::Collider& other);
  virtual void CollisionBlink();
  virtual void Reset() {}

  void Awake() override;
  void OnCreate() override;
  void OnDispose() override;
  void OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision* collision) override;

  // The blink's current alpha on "_FinalColor" (0 when idle).
  float BlinkAlpha() const;

 protected:
  void SetBlinkAlpha(float alpha);
  // The feedback every contact gives: spark, blink, then the interaction callbacks.
  void Feedback(Engine::Physics::Collider& other);
  Engine::Tweening::TweenHandle blink;
};

// On a part of an obstacle that has its own collider (a swinging blade, a jaw): hands the part's
// contacts to the obstacle above it.
class ObstacleContactRelay : public Engine::Behaviour {
  KESTRO_REFLECTED(ObstacleContactRelay)

 public:
  void OnCollisionEnter(const Engine::Physics::Collision& collision) override;
  void OnCollisionExit(const Engine::Physics::Collision& collision) override;
  void OnTriggerEnter(Engine::Physics::Collider& other) override;
  void OnTriggerExit(Engine::Physics::Collider& other) override;

 private:
  ObstacleBase* Owner();
  ObstacleBase* owner = nullptr;
};

}  // namespace Kestro::Application::Generation
