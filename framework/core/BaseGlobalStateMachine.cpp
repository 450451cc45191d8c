/*
 * Keeps one global state machine per runtime and feeds it the framework's Update event. The
 * constructor hooks the event and then claims the runtime's global slot, which GetInstance reads;
 * the destructor undoes both.
 */
#include "framework/core/BaseGlobalStateMachine.h"

#include "framework/core/Events.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Runtime.h"

namespace Kestro {

// Pure virtual destructors still need bodies, because destroying a derived state runs them.
BaseGlobalStateMachine::BaseMenu::~BaseMenu() = default;
BaseGlobalStateMachine::BaseGame::~BaseGame() = default;
BaseGlobalStateMachine::BaseFinish::~BaseFinish() = default;

const StateTable& BaseGlobalStateMachine::States() {
  static const StateTable table =  // constant once made
      StateTable().Add<BaseMenu>("BaseMenu").Add<BaseGame>("BaseGame").Add<BaseFinish>("BaseFinish");
  return table;
}

BaseGlobalStateMachine::BaseGlobalStateMachine(std::string machineClassName, const StateTable* table)
    : StateMachine<GlobalState>(std::move(machineClassName), table ? table : &States()) {
  // The base constructor subscribed only what a plain machine needs; the frame update is ours.
  updateEvents_ = &CurrentFrameworkEvents();
  *updateEvents_->Update += Subscriber(this, &BaseGlobalStateMachine::OnUpdate);
  StateMachineInstances& machines = Runtime::Current().machines();
  if (machines.global) {
    // When a constructor throws, this class's destructor does not run, so the handlers are
    // detached here; otherwise the event would keep a subscriber to a dead object.
    Unsubscribe();
    throw Exceptions::Exception("There is could be just one global state machine.");
  }
  machines.global = this;
}

BaseGlobalStateMachine::~BaseGlobalStateMachine() {
  Unsubscribe();
  // The runtime may already be gone, and the slot is cleared only while it still names this
  // machine.
  if (Runtime* runtime = Runtime::TryCurrent(); runtime && runtime->machines().global == this)
    runtime->machines().global = nullptr;
}

BaseGlobalStateMachine& BaseGlobalStateMachine::GetInstance() {
  BaseGlobalStateMachine* machine = Runtime::Current().machines().global;
  if (!machine) throw Exceptions::Exception("There is no global state machine.");
  return *machine;
}

void BaseGlobalStateMachine::Subscribe() { StateMachine<GlobalState>::Subscribe(); }

void BaseGlobalStateMachine::Unsubscribe() {
  // The kept pointer leads back to the events object subscribed to, and nulling it makes a
  // repeated call skip this step.
  if (updateEvents_) {
    *updateEvents_->Update -= Subscriber(this, &BaseGlobalStateMachine::OnUpdate);
    updateEvents_ = nullptr;
  }
  StateMachine<GlobalState>::Unsubscribe();
}

}  // namespace Kestro
