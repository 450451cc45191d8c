/*
 * Flies a pooled node to a counter and reports the start and the landing through two virtual
 * hooks, which the coin and key kinds turn into their own events. The overloads that take a
 * starting place only set it and then pass on to the first StartMove, which does all the work.
 */
#include "game/ui/widgets/CurrencyToCounter.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "framework/resources/pools/IPoolable.h"
#include "game/core/Events.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(CurrencyToCounter, "Kestro.Application.Entities.CurrencyToCounter", Kestro::Entities::Node)
void CurrencyToCounter::Reflect(Engine::TypeBuilder<CurrencyToCounter>& t) {
  t.tag(Kestro::Managers::IPoolable::tag)
      .field("mainParticle", &CurrencyToCounter::mainParticle)
      .field("trailParticle", &CurrencyToCounter::trailParticle)
      .field("bangParticle", &CurrencyToCounter::bangParticle);
}

void CurrencyToCounter::StartMove(Kestro::Entities::Node* finish, Kestro::Application::Callback action) {
  // The node is reused from a pool, so a burst left from its last flight is cleared first.
  if (bangParticle) bangParticle->Stop(true);
  // The world position is kept while the parent changes, so the node does not jump. The counter's
  // origin is then local zero, which is where Move goes.
  SetParent(finish, true);
  SetScale(1.0f);
  Engine::Transform* space = finish ? &finish->transform() : nullptr;
  for (Engine::Render::ParticleSystem* p : {mainParticle, trailParticle}) {
    if (!p) continue;
    // Without a finish node the particles fall back to world space.
    p->simulationSpace = space ? Engine::Render::SimulationSpace::Custom : Engine::Render::SimulationSpace::World;
    p->customSimulationSpace = space;
  }
  CurrencyToCounterStart();
  // At 0.5 s the burst, the finish hook and the action run in that order, so listeners hear of the
  // landing before the reward is credited. Disposal waits until 1.5 s, leaving the burst time to
  // play.
  Sequence({Move(moveTime, glm::vec3(0.0f)), Finish([this, action] {
              if (bangParticle) bangParticle->Play();
              CurrencyToCounterFinish();
              action();
            }),
            Delay(disposeDelay), Finish([this] { Dispose(); })});
}

void CurrencyToCounter::StartMove(const glm::vec3& startPosition, Kestro::Entities::Node* finishNode, Kestro::Application::Callback action) {
  // Set before the parent changes, so the position is local to the parent the node has at the
  // call.
  SetPosition(startPosition);
  StartMove(finishNode, std::move(action));
}

void CurrencyToCounter::StartMove(Kestro::Entities::Node* startNode, Kestro::Entities::Node* finishNode,
                                  Kestro::Application::Callback action) {
  SetParent(startNode, false);
  StartMove(finishNode, std::move(action));
}

KESTRO_TYPE(CoinToCounter, "Kestro.Application.Entities.CoinToCounter", CurrencyToCounter)
void CoinToCounter::Reflect(Engine::TypeBuilder<CoinToCounter>&) {}
void CoinToCounter::CurrencyToCounterStart() { Events::CoinToCounterStart().Call(); }
void CoinToCounter::CurrencyToCounterFinish() { Events::CoinToCounterFinish().Call(); }

KESTRO_TYPE(KeyToCounter, "Kestro.Application.Entities.KeyToCounter", CurrencyToCounter)
void KeyToCounter::Reflect(Engine::TypeBuilder<KeyToCounter>&) {}
void KeyToCounter::CurrencyToCounterStart() { Events::KeyToCounterStart().Call(); }
void KeyToCounter::CurrencyToCounterFinish() { Events::KeyToCounterFinish().Call(); }

}  // namespace Kestro::Application::Entities
