/*
 * Runs the track controllers from the framework's Reset and Update events. A reset rebuilds the
 * track in whole passes over both controllers and then fills up the pools; a race frame takes the
 * controllers one by one, laying and cleaning. The enabled flag gates both handlers, while direct
 * calls to ResetControllers() and Step() ignore it.
 */
#include "game/generation/GenerationManager.h"

#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/flow/StatesManager.h"
#include "game/generation/controllers/BlocksController.h"
#include "game/generation/controllers/EnvironmentController.h"
#include "game/generation/elements/GenerationElement.h"

namespace Kestro::Application::Managers {

namespace {
struct GenerationManagerState {
  // The order is fixed: blocks at 0, environment at 1. The typed getters depend on it.
  std::vector<std::unique_ptr<Generation::Controller>> controllers;
  bool enabled = true;
};
GenerationManagerState& Slot() {
  return Runtime::Current().ManagerState<GenerationManagerState>(GenerationManager::bootKey);
}
}  // namespace

void GenerationManager::Initialize() {
  GenerationManagerState& s = Slot();
  s.controllers.clear();
  s.controllers.push_back(std::make_unique<Generation::BlocksController>());
  s.controllers.push_back(std::make_unique<Generation::EnvironmentController>());
  Kestro::Events::Reset() += Subscriber(&GenerationManager::OnReset);
  Kestro::Events::Update() += Subscriber(&GenerationManager::OnUpdate);
}

const std::vector<std::unique_ptr<Generation::Controller>>& GenerationManager::GetControllers() {
  return Slot().controllers;
}
Generation::BlocksController& GenerationManager::GetBlocksController() {
  // An unchecked cast by position, so Initialize must have run and the order of its two pushes
  // must stay.
  return static_cast<Generation::BlocksController&>(*Slot().controllers[0]);
}
Generation::EnvironmentController& GenerationManager::GetEnvironmentController() {
  return static_cast<Generation::EnvironmentController&>(*Slot().controllers[1]);
}

namespace {
// A race keeps more of the track alive than a reset lays (the stretch behind the last runner
// too), so at every reset each track pool gets at least as many sleeping elements as it has awake:
// the race itself then makes none.
void TopUpTrackPools() {
  const Engine::TypeInfo& track = Engine::TypeOf<Generation::GenerationElement>();
  for (const auto& pool : Kestro::Managers::PoolsManager::GetAllPools()) {
    // IsA also accepts types derived from GenerationElement; pools of anything else are left
    // alone.
    if (!pool->GetReferenceType().IsA(track)) continue;
    // GetIndex() is taken as the position of the last awake element, so 9 means 10 awake, and a
    // pool of 12 grows by 8 to 20. With -1 nothing is awake and nothing is added.
    const auto awake = static_cast<std::size_t>(pool->GetIndex() + 1);
    while (pool->GetElements().size() < 2 * awake) pool->CreateElement();
  }
}
}  // namespace

void GenerationManager::ResetControllers() {
  const auto& controllers = Slot().controllers;
  // Separate passes, so both controllers have dropped the old track before either lays a new one.
  // The pools are topped up last because the count needs the elements awake after cleaning.
  for (const auto& c : controllers) c->Reset();
  for (const auto& c : controllers) c->Generate();
  for (const auto& c : controllers) c->Clear();
  TopUpTrackPools();
}

void GenerationManager::Step() {
  for (const auto& c : Slot().controllers) {
    c->Generate();
    c->Clear();
  }
}

void GenerationManager::SetEnabled(bool enabled) {
  GenerationManagerState& s = Slot();
  // Switching off clears the track at once. Switching on lays nothing by itself; that waits for
  // the next reset or race frame.
  s.enabled = enabled;
  if (!enabled)
    for (const auto& c : s.controllers) c->Reset();
}

bool GenerationManager::IsEnabled() { return Slot().enabled; }

void GenerationManager::OnReset() {
  if (Slot().enabled) ResetControllers();
}

void GenerationManager::OnUpdate() {
  if (!Slot().enabled) return;
  // In other states, such as Menu, the track laid by the last reset stays as it is.
  const StatesManager::State state = StatesManager::currentState();
  if (state == StatesManager::State::Game || state == StatesManager::State::PreFinish ||
      state == StatesManager::State::Finish)
    Step();
}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::GenerationManager::bootKey,
                         &Kestro::Application::Managers::GenerationManager::Initialize)
