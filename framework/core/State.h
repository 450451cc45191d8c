#pragma once
// A named state of a state machine with its enter, exit and per-frame handler lists.
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Fwd.h"
#include "framework/core/Action.h"
#include "framework/core/Fwd.h"

namespace Kestro {

class State {
 public:
  State() = default;
  virtual ~State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  std::string name;
  IStateMachine* machine = nullptr;
  Action enter;
  Action exit;
  Action update;
  Action lateUpdate;
  Action fixedUpdate;

  // A hook the framework never calls.
  virtual void Initialize() {}
  // The state's own set-up: runs once, after the machine has set name and machine and registered it.
  virtual void SetUp() {}
  virtual void OnEnter(State* previousState);
  virtual void OnExit(State* nextState);
  virtual void LogEnter(State* /*previousState*/) {}
  virtual void LogExit(State* /*nextState*/) {}
  template <class S>
  void GoTo();
  virtual void Update() { update.Invoke(); }
  virtual void LateUpdate() { lateUpdate.Invoke(); }
  virtual void FixedUpdate() { fixedUpdate.Invoke(); }

  // Hosted machines hand every state their host; states that keep one override this.
  virtual void AssignHost(Engine::Component* /*host*/) {}

  const std::string& GetName() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  IStateMachine* GetStateMachine() const { return machine; }
  void SetStateMachine(IStateMachine* value) { machine = value; }

  // The short name of the state's class, as its machine's table gives it.
  const std::string& className() const { return className_.empty() ? name : className_; }
  void SetClassName(std::string value) { className_ = std::move(value); }

  // The handler list a bound method name ends with: "enter", "exit" or "update"; else nullptr.
  static Action State::*FindHandlerList(std::string_view lowerCaseName);

 private:
  std::string className_;
};

class GlobalState : public State {
 public:
  virtual void Next() {}
  void LogEnter(State* previousState) override;
  void LogExit(State* nextState) override;
};

class UIState : public State {
 public:
  Entities::Presentation* screen = nullptr;
  // Back to the state before this one.
  virtual void CloseState();
};

// A state that keeps the node hosting its machine.
template <class H, class Base = State>
class HostedState : public Base {
 protected:
  H* host = nullptr;

 public:
  void AssignHost(Engine::Component* value) override { host = dynamic_cast<H*>(value); }
};

}  // namespace Kestro

#include "framework/core/IStateMachine.h"

namespace Kestro {
template <class S>
void State::GoTo() {
  machine->template ChangeState<S>();
}
}  // namespace Kestro
