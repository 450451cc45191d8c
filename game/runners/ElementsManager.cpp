#include "game/runners/ElementsManager.h"

#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/resources/audio/Sound.h"
#include "framework/resources/pools/Pool.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/Events.h"
#include "game/core/entities/Entity.h"
#include "game/generation/elements/EmptyBlock.h"
#include "game/runners/effects/Effects.h"

namespace Kestro::Application::Managers {

void ElementsManager::Initialize() {
  Kestro::Events::PreReset() += Subscriber(&ElementsManager::OnPreReset);
  Events::GameState() += Subscriber(&ElementsManager::OnGameState);
}

namespace {
// The pool of exactly that class, if the run has one (a test's own assets may not).
template <class T>
void Reserve(int count) {
  for (Kestro::Managers::Pool* pool : Kestro::Managers::PoolsManager::GetPools<T>())
    if (&pool->GetReferenceType() == &Engine::TypeOf<T>()) pool->Reserve(count);
}
}  // namespace

void ElementsManager::OnPreReset() { Kestro::Managers::PoolsManager::ClearPools<Entities::Element>(); }

void ElementsManager::OnGameState() {
  // The one-shot effects of deaths and hits are made now, as the race starts, rather than by the pool
  // growing in the middle of a race. The counts cover three runners on the busiest shipped level,
  // even runners that never jump and die at every obstacle (measured peaks at once: 33
  // gravestones, 23 bodies, 8 impacts, 8 blood bursts); a pool still grows past them if needed.
  Reserve<Entities::Gravestone>(Entities::Gravestone::raceReserve);
  Reserve<Entities::CharacterMeat>(Entities::CharacterMeat::raceReserve);
  Reserve<Entities::CollisionParticle>(Entities::CollisionParticle::raceReserve);
  Reserve<Entities::BloodDiedParticle>(Entities::BloodDiedParticle::raceReserve);
  // The floors between blocks stay while a runner thrown back still stands on them, and sounds
  // overlap most where hammers and blades cycle together (measured peaks over eight races on the
  // busiest level: 12 floors, 24 sounds).
  Reserve<Generation::EmptyBlock>(16);
  Reserve<Kestro::Audio::Entities::Sound>(32);
}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::ElementsManager::bootKey,
                         &Kestro::Application::Managers::ElementsManager::Initialize)
