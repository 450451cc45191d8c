#pragma once
// The game's global machine. In this game it only ties the framework's reset cycle to the menu:
// every PostReset initialises it in Menu, and entering Menu changes the application state to Menu.
// Nothing moves it to Game, Finish or Tutorial; screens follow the StatesManager alone.
#include "framework/core/BaseGlobalStateMachine.h"

namespace Kestro::Application::Controllers {

class GlobalStateMachine : public Kestro::BaseGlobalStateMachine {
 public:
  class Menu : public BaseMenu {
   public:
    void OnEnter(State* previousState) override;
  };
  class Game : public BaseGame {};
  class Finish : public BaseFinish {};
  class Tutorial : public GlobalState {};

  GlobalStateMachine();
  ~GlobalStateMachine() override;

  static const StateTable& States();

  static bool IsGameState();
  static bool IsMenuState();
  static bool IsFinishState();

 protected:
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void OnPostReset();
  FrameworkEvents* resetEvents_ = nullptr;
};

}  // namespace Kestro::Application::Controllers
