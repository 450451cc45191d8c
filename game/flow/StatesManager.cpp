/*
 * Holds the current and the previous application state in the current Runtime and turns a change
 * into events. ChangeState stores both states, raises the new state's own event if it has one and
 * then, unless Menu or Finish was entered, StateChanged. The events carry no state, so a handler
 * has to read it from currentState(). The first change comes from ApplicationStarted, which
 * Initialize subscribes to.
 */
#include "game/flow/StatesManager.h"

#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "game/core/Events.h"

namespace Kestro::Application::Managers {

namespace {
struct StatesManagerState {
  StatesManager::State currentState = StatesManager::State::None;
  StatesManager::State previousState = StatesManager::State::None;
};

StatesManagerState& Slot() {
  return Runtime::Current().ManagerState<StatesManagerState>(StatesManager::bootKey);
}
}  // namespace

void StatesManager::Initialize() {
  Slot();
  Kestro::Events::ApplicationStarted() += Subscriber(&StatesManager::OnApplicationStarted);
}

void StatesManager::OnApplicationStarted() { ChangeState(State::Preload); }

StatesManager::State StatesManager::currentState() { return Slot().currentState; }
StatesManager::State StatesManager::previousState() { return Slot().previousState; }

// Swaps the two states, so a second call undoes the first: going from Menu to Store and back
// leaves Store as the previous state. Before the first change both are None and nothing happens.
void StatesManager::ChangeStateToPrevious() { ChangeState(Slot().previousState); }

void StatesManager::ChangeState(State state) {
  StatesManagerState& s = Slot();
  if (state == s.currentState) return;
  s.previousState = s.currentState;
  // Set before anything is raised: a handler asking for this state again changes nothing.
  s.currentState = state;
  switch (state) {
    case State::Preload:
      Events::PreloadState().Call();
      break;
    case State::Rate:
      Events::RateState().Call();
      break;
    case State::Menu:
      // Coming back from the tutorial card or the store keeps the level already prepared.
      // currentState is Menu by now, so the origin has to be read from previousState.
      if (s.previousState != State::Tutorial && s.previousState != State::Store) Kestro::Events::RequestReset();
      Events::MenuState().Call();
      return;  // StateChanged comes from the ad manager
    case State::Tutorial:
      Events::TutorialState().Call();
      break;
    case State::Game:
      Events::GameState().Call();
      break;
    case State::Finish:
      Events::FinishState().Call();
      return;  // StateChanged comes from the ad manager
    case State::Store:
      Events::StoreState().Call();
      break;
    case State::PreFinish:
      Events::PreFinishState().Call();
      break;
    // No event of its own, but StateChanged still follows.
    case State::None:
      break;
  }
  Events::StateChanged().Call();
}

const char* ToString(StatesManager::State state) {
  switch (state) {
    case StatesManager::State::None: return "None";
    case StatesManager::State::Preload: return "Preload";
    case StatesManager::State::Rate: return "Rate";
    case StatesManager::State::Menu: return "Menu";
    case StatesManager::State::Tutorial: return "Tutorial";
    case StatesManager::State::Game: return "Game";
    case StatesManager::State::Finish: return "Finish";
    case StatesManager::State::Store: return "Store";
    case StatesManager::State::PreFinish: return "PreFinish";
  }
  // Reached only by a value outside the enum, such as 9 cast to State.
  return "Unknown";
}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::StatesManager::bootKey,
                         &Kestro::Application::Managers::StatesManager::Initialize)
