#pragma once
// A key: it shows only in levels where a key can be won (elsewhere it goes straight back to its
// pool), turns and pulses while it waits, and once the player's runner touches it flies into
// the runner and is counted.
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "game/generation/elements/DynamicGenerationElement.h"

namespace Kestro::Application::Generation {

class Key : public DynamicGenerationElement {
  KESTRO_REFLECTED(Key)

 public:
  static constexpr float flightTime = 0.7f;
  static constexpr float arrivalDistance = 0.1f;

  // The shapes of the flight over its 0.7 s: how far it has come, and how much it has shrunk.
  Engine::Tweening::Ease positionCurve = Engine::Tweening::Ease::InQuad;
  Engine::Tweening::Ease scaleCurve = Engine::Tweening::Ease::InQuad;
  Kestro::Entities::Node* keyParent = nullptr;
  Kestro::Entities::Node* keyMesh = nullptr;
  Engine::Physics::Collider* collider = nullptr;

  glm::vec3 defaultKeyMeshRotation{0.0f}, defaultKeyMeshScale{1.0f};
  glm::vec3 defaultKeyParentRotation{0.0f}, defaultKeyParentScale{1.0f};
  Engine::Transform* target = nullptr;
  glm::vec3 startPosition{0.0f};
  bool moveToTarget = false;
  float deltaTime = 0.0f;

  void Awake() override;
  void OnCreate() override;
  void Subscribe() override;
  void OnDispose() override;
  void Update() override;
  void OnTriggerEnter(Engine::Physics::Collider& other) override;
  int GetPoolStartElementsCount() const override { return 1; }

 private:
  void KillTweens();
  Engine::Tweening::TweenHandle parentSpin, meshSpin, pulse;
  bool shown = false;
};

}  // namespace Kestro::Application::Generation
