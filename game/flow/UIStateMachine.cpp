/*
 * Extends the base user-interface states with Finish and connects this machine to the global one.
 * The constructor subscribes the methods listed in StateMethods() for this instance, and the
 * destructor removes them again.
 */
#include "game/flow/UIStateMachine.h"

#include "framework/core/Runtime.h"
#include "framework/core/StateSubscription.h"

namespace Kestro::Application::Controllers {

const StateTable& UIStateMachine::States() {
  static const StateTable table = StateTable(&BaseUIStateMachine::States()).Add<Finish>("Finish");  // constant once made
  return table;
}

const StateMethodTable& UIStateMachine::StateMethods() {
  static const StateMethodTable table = StateMethodTable("UIStateMachine")  // constant once made
                                            .SubscribeToGlobalState("GlobalStateGameEnter", &UIStateMachine::GlobalStateGameEnter)
                                            .SubscribeToGlobalState("GlobalStateFinishEnter", &UIStateMachine::GlobalStateFinishEnter)
                                            .SubscribeToGlobalState("GlobalStateMenuEnter", &UIStateMachine::GlobalStateMenuEnter);
  return table;
}

// States() is static, so its table can be handed to the base before this object is built.
UIStateMachine::UIStateMachine() : BaseUIStateMachine("Kestro.Application.Controllers.UIStateMachine", &States()) {
  SubscribeToGlobalStateAttribute::Subscribe(&StateMethods(), this);
  bound_ = true;
}

UIStateMachine::~UIStateMachine() {
  if (!bound_) return;
  // At shutdown the Runtime or its global machine can be gone already; then there is nothing left
  // to unsubscribe from.
  if (Runtime::TryCurrent() && Runtime::Current().machines().global)
    SubscribeToGlobalStateAttribute::Unsubscribe(&StateMethods(), this);
}

// ChangeScreen closes every popup first.
void UIStateMachine::GlobalStateGameEnter() { ChangeScreen("Game"); }
void UIStateMachine::GlobalStateFinishEnter() { ChangeState(std::type_index(typeid(Finish))); }

}  // namespace Kestro::Application::Controllers
