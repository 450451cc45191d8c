#pragma once
// A spinning gold coin: the player's runner picks it up (it flies into the runner and is counted);
// bots run through it.
#include "engine/tween/TweenHandle.h"
#include "game/generation/elements/DynamicGenerationElement.h"

namespace Kestro::Application::Generation {

class Coin : public DynamicGenerationElement {
  KESTRO_REFLECTED(Coin)

 public:
  static constexpr float collectTime = 0.3f;
  Engine::Physics::Collider* collider = nullptr;

  void Awake() override;
  void OnCreate() override;
  void OnDispose() override;
  void OnTriggerEnter(Engine::Physics::Collider& other) override;
  // Coins come in lines of up to nine a block, and a few blocks are laid at once: the pool starts
  // with enough of them that no coin is made during a race.
  int GetPoolStartElementsCount() const override { return 40; }
  bool IsCollected() const { return target != nullptr; }

 private:
  void Follow(float t);
  Engine::Tweening::TweenHandle spin, collect;
  Engine::Transform* target = nullptr;
  glm::vec3 startPosition{0.0f};
  float startAngle = 0.0f;
};

}  // namespace Kestro::Application::Generation
