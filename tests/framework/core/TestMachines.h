/*
 * Supplies ready-made machines that tests can construct with no arguments once a Runtime exists.
 * Each keeps its state table in a function-local static and hands the address to its base
 * constructor, so the table stays valid for as long as the machine lives.
 */
#pragma once
// A small global machine and user-interface machine, as the game's start-up makes them.
#include "framework/core/BaseGlobalStateMachine.h"
#include "framework/core/Runtime.h"
#include "framework/core/StateMachine.h"

namespace Kestro::Testing {

class TestGlobalMachine : public BaseGlobalStateMachine {
 public:
  class Menu : public BaseMenu {};
  class Game : public BaseGame {};
  class Finish : public BaseFinish {};
  class Store : public GlobalState {};
  class LuckyBox : public GlobalState {};  // a name of two words

  static const StateTable& Table() {
    static const StateTable table = StateTable(&BaseGlobalStateMachine::States())
                                        .Add<Menu>("Menu")
                                        .Add<Game>("Game")
                                        .Add<Finish>("Finish")
                                        .Add<Store>("Store")
                                        .Add<LuckyBox>("LuckyBox");
    return table;
  }
  TestGlobalMachine() : BaseGlobalStateMachine("TestGlobalMachine", &Table()) {}
};

class TestUIMachine : public StateMachine<UIState> {
 public:
  class Menu : public UIState {};
  class Settings : public UIState {};

  static const StateTable& Table() {
    static const StateTable table = StateTable().Add<Menu>("Menu").Add<Settings>("Settings");
    return table;
  }
  // Registers itself with the current runtime, where UI method bindings look for their machine.
  TestUIMachine() : StateMachine<UIState>("TestUIMachine", &Table()) { Runtime::Current().machines().ui = this; }
  ~TestUIMachine() override {
    // Clears the registration just when it still points here, so a machine registered later is not
    // removed by the end of an older one.
    if (Runtime::Current().machines().ui == this) Runtime::Current().machines().ui = nullptr;
  }
};

}  // namespace Kestro::Testing
