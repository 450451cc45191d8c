#pragma once
// The game's user-interface machine, bound by method names to the global machine. Only entering
// the global Game or Finish state changes the screen, and nothing enters those, so in this game
// the screens follow the StatesManager's events.
#include "framework/core/StateMethodTable.h"
#include "framework/scene/uistate/BaseUIStateMachine.h"

namespace Kestro::Application::Controllers {

class UIStateMachine : public Kestro::Entities::BaseUIStateMachine {
 public:
  class Finish : public UIState {
   public:
    void CloseState() override {}
  };

  UIStateMachine();
  ~UIStateMachine() override;

  static const StateTable& States();
  static const StateMethodTable& StateMethods();

  void GlobalStateGameEnter();
  void GlobalStateFinishEnter();
  void GlobalStateMenuEnter() {}

 private:
  bool bound_ = false;
};

}  // namespace Kestro::Application::Controllers
