#pragma once
// The small coin or key that flies from where a reward is shown to its counter: it becomes a
// child of the counter, moves to it in 0.5 s, bursts, runs the given action (usually crediting
// the reward) and goes back to its pool a second later. Its particles follow the counter, not the
// world, so the trail bends with the counter.
#include <glm/glm.hpp>

#include "game/core/EventPayloads.h"
#include "framework/scene/Node.h"

namespace Engine::Render {
class ParticleSystem;
}  // namespace Engine::Render

namespace Kestro::Application::Entities {

class CurrencyToCounter : public Kestro::Entities::Node {
  KESTRO_REFLECTED(CurrencyToCounter)

 public:
  static constexpr float moveTime = 0.5f;
  static constexpr float disposeDelay = 1.0f;

  int GetPoolStartElementsCount() const override { return 3; }

  void StartMove(Kestro::Entities::Node* finish, Kestro::Application::Callback action);
  // From a local position first.
  void StartMove(const glm::vec3& startPosition, Kestro::Entities::Node* finishNode, Kestro::Application::Callback action);
  // From `startNode`: made its child first, without keeping the world position.
  void StartMove(Kestro::Entities::Node* startNode, Kestro::Entities::Node* finishNode, Kestro::Application::Callback action);

  virtual void CurrencyToCounterStart() {}
  virtual void CurrencyToCounterFinish() {}

  Engine::Render::ParticleSystem* mainParticle = nullptr;
  Engine::Render::ParticleSystem* trailParticle = nullptr;
  Engine::Render::ParticleSystem* bangParticle = nullptr;
};

class CoinToCounter : public CurrencyToCounter {
  KESTRO_REFLECTED(CoinToCounter)

 public:
  void CurrencyToCounterStart() override;   // CoinToCounterStart
  void CurrencyToCounterFinish() override;  // CoinToCounterFinish
};

class KeyToCounter : public CurrencyToCounter {
  KESTRO_REFLECTED(KeyToCounter)

 public:
  void CurrencyToCounterStart() override;   // KeyToCounterStart
  void CurrencyToCounterFinish() override;  // KeyToCounterFinish
};

}  // namespace Kestro::Application::Entities
