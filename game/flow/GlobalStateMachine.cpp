#include "game/flow/GlobalStateMachine.h"

#include "framework/core/Events.h"
#include "game/flow/StatesManager.h"

namespace Kestro::Application::Controllers {

using Managers::StatesManager;

const StateTable& GlobalStateMachine::States() {
  static const StateTable table = StateTable(&BaseGlobalStateMachine::States())  // constant once made
                                      .Add<Menu>("Menu")
                                      .Add<Game>("Game")
                                      .Add<Finish>("Finish")
                                      .Add<Tutorial>("Tutorial");
  return table;
}

GlobalStateMachine::GlobalStateMachine()
    : BaseGlobalStateMachine("Kestro.Application.Controllers.GlobalStateMachine", &States()) {
  // The base constructor ran the base Subscribe (virtual dispatch does not reach us there).
  resetEvents_ = &CurrentFrameworkEvents();
  *resetEvents_->PostReset += Subscriber(this, &GlobalStateMachine::OnPostReset);
}

GlobalStateMachine::~GlobalStateMachine() { Unsubscribe(); }

void GlobalStateMachine::Subscribe() { BaseGlobalStateMachine::Subscribe(); }

void GlobalStateMachine::Unsubscribe() {
  if (resetEvents_) {
    *resetEvents_->PostReset -= Subscriber(this, &GlobalStateMachine::OnPostReset);
    resetEvents_ = nullptr;
  }
  BaseGlobalStateMachine::Unsubscribe();
}

// Init enters Menu even when it is already current, so every reset lands in the menu.
void GlobalStateMachine::OnPostReset() { Init<Menu>(); }

void GlobalStateMachine::Menu::OnEnter(State* previousState) {
  BaseMenu::OnEnter(previousState);
  StatesManager::ChangeState(StatesManager::State::Menu);
}

bool GlobalStateMachine::IsGameState() { return GetInstance().IsState<Game>(); }
bool GlobalStateMachine::IsMenuState() { return GetInstance().IsState<Menu>(); }
bool GlobalStateMachine::IsFinishState() { return GetInstance().IsState<Finish>(); }

}  // namespace Kestro::Application::Controllers
