#pragma once
// The one application-wide machine of global states. The game derives its machine from it and
// its menu, game and finish states from BaseMenu, BaseGame and BaseFinish. It follows the
// framework's Update event, so its current state gets a frame update once the application has
// started and been reset.
#include <string>

#include "framework/core/StateMachine.h"

namespace Kestro {

class BaseGlobalStateMachine : public StateMachine<GlobalState> {
 public:
  class BaseMenu : public GlobalState {
   public:
    ~BaseMenu() override = 0;
  };
  class BaseGame : public GlobalState {
   public:
    ~BaseGame() override = 0;
  };
  class BaseFinish : public GlobalState {
   public:
    ~BaseFinish() override = 0;
  };

  // `table` is the most derived machine class's state table, chained to States().
  BaseGlobalStateMachine(std::string machineClassName, const StateTable* table);
  ~BaseGlobalStateMachine() override;

  // The running runtime's global machine; an error when there is none.
  static BaseGlobalStateMachine& GetInstance();
  static const StateTable& States();

 protected:
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void OnUpdate() { Update(); }
  FrameworkEvents* updateEvents_ = nullptr;
};

}  // namespace Kestro
