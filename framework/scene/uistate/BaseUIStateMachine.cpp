/*
 * Drives the screens and popups of the running runtime through named states. The constructor hooks
 * into the Update event, collects the states and registers the machine last, and the destructor
 * takes both hooks back. Presentations attach their Show and Hide to the state of their class
 * name, so a switch or a popup call reaches them through the state's enter and exit. The screen is
 * the base machine's current state, while popups live on a separate stack, and the order of
 * switching, closing and notifying decides what handlers see.
 */
#include "framework/scene/uistate/BaseUIStateMachine.h"

#include <algorithm>
#include <stdexcept>

#include "framework/core/Events.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Runtime.h"
#include "framework/scene/presentation/Popup.h"
#include "framework/scene/presentation/Presentation.h"
#include "framework/scene/presentation/Screen.h"

namespace Kestro::Entities {

const StateTable& BaseUIStateMachine::States() {
  static const StateTable table;  // constant once made
  return table;
}

BaseUIStateMachine::BaseUIStateMachine(std::string machineClassName, const StateTable* table)
    : StateMachine<UIState>(std::move(machineClassName), table ? table : &States(), /*collect=*/false) {
  // The events object is remembered so that Unsubscribe removes the handler from the same one it
  // was added to.
  updateEvents_ = &CurrentFrameworkEvents();
  *updateEvents_->Update += Subscriber(this, &BaseUIStateMachine::OnUpdate);
  // The destructor does not run when a constructor throws, so the Update handler, which points at
  // this object, has to be removed by hand here and below.
  try {
    CollectStates(StateMachineCore::table());
    CollectPresentationStates();
  } catch (...) {
    Unsubscribe();
    throw;
  }
  StateMachineInstances& machines = Runtime::Current().machines();
  if (machines.ui) {
    Unsubscribe();
    throw Exceptions::Exception("There is could be just one ui state machine.");
  }
  // Set only after everything above has succeeded, so a machine that failed to build is never
  // registered.
  machines.ui = this;
}

BaseUIStateMachine::~BaseUIStateMachine() {
  Unsubscribe();
  // The runtime may already be gone, and a slot that points to another machine must stay as it is.
  if (Runtime* runtime = Runtime::TryCurrent(); runtime && runtime->machines().ui == this) runtime->machines().ui = nullptr;
}

BaseUIStateMachine* BaseUIStateMachine::TryGetInstance() {
  Runtime* runtime = Runtime::TryCurrent();
  // The result is also null when the registered machine is not a BaseUIStateMachine.
  return runtime ? dynamic_cast<BaseUIStateMachine*>(runtime->machines().ui) : nullptr;
}

BaseUIStateMachine& BaseUIStateMachine::GetInstance() {
  BaseUIStateMachine* machine = TryGetInstance();
  if (!machine) throw Exceptions::Exception("There is no ui state machine.");
  return *machine;
}

void BaseUIStateMachine::Subscribe() { StateMachine<UIState>::Subscribe(); }

void BaseUIStateMachine::Unsubscribe() {
  // The null check lets this run more than once; the handler is removed the first time only.
  if (updateEvents_) {
    *updateEvents_->Update -= Subscriber(this, &BaseUIStateMachine::OnUpdate);
    updateEvents_ = nullptr;
  }
  StateMachine<UIState>::Unsubscribe();
}

// State classes of the tables were collected first; a screen or popup of the same name keeps that
// state (the class supplies its behaviour), every other one gets a plain state.
void BaseUIStateMachine::CollectPresentationStates() {
  const Engine::TypeRegistry& registry = Engine::TypeRegistry::Global();
  const Engine::TypeInfo& screenType = Engine::TypeOf<Screen>();
  const Engine::TypeInfo& popupType = Engine::TypeOf<Popup>();
  std::vector<std::string> seen;
  for (const Engine::TypeInfo* type : registry.All()) {
    if (!type->create) continue;  // abstract
    const bool isScreen = type->IsSubclassOf(screenType);
    const bool isPopup = type->IsSubclassOf(popupType);
    if (!isScreen && !isPopup) continue;
    const std::string& name = type->shortName;
    // States are keyed by short name, so two presentation classes with equal short names in
    // different namespaces collide, as do a screen and a popup.
    if (std::find(seen.begin(), seen.end(), name) != seen.end())
      throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
    // The name is listed before the ContainsState test, so presentations with a state class of
    // their own appear in the name lists too.
    seen.push_back(name);
    (isScreen ? screenNames_ : popupNames_).push_back(name);
    if (ContainsState(name)) continue;
    auto state = std::make_unique<UIState>();
    state->name = name;
    state->machine = this;
    RegisterState(name, std::move(state));
  }
}

std::string BaseUIStateMachine::currentScreenName() const {
  return currentState() ? currentState()->name : std::string();
}

void BaseUIStateMachine::NotifyChanging(const std::string& popupName) {
  stateChanging.Invoke(currentScreenName(), popupName);
}

void BaseUIStateMachine::LinkToState(Presentation& presentation) {
  const std::string& name = presentation.GetType().shortName;
  UIState* state = GetState<UIState>(name);
  if (!state) throw Exceptions::Exception("Link is impossible. There is no state " + name);
  // The casts pick the overloads of Show and Hide without parameters.
  state->enter += Subscriber(&presentation, static_cast<void (Presentation::*)()>(&Presentation::Show));
  state->exit += Subscriber(&presentation, static_cast<void (Presentation::*)()>(&Presentation::Hide));
  state->screen = &presentation;
  presentation.OnLinked(*state);
}

// Popups close while the old screen is still current; the notice comes after the switch and so
// carries the new screen's name.
void BaseUIStateMachine::ChangeScreen(std::string_view screenName) {
  CloseAllPopups();
  SwitchToState(screenName);
  NotifyChanging(noPopupName);
}

void BaseUIStateMachine::ChangeScreen(std::string_view screenName, std::string_view popupName) {
  CloseAllPopups();
  SwitchToState(screenName);
  // ShowPopup raises stateChanging with the new screen and the popup, so no separate notice is
  // sent here.
  ShowPopup(popupName);
}

// Unlike ChangeScreen, the switch comes first, so the exit handlers of the popups run with the new
// screen already current.
void BaseUIStateMachine::ChangeState(std::type_index stateClass) {
  StateMachine<UIState>::ChangeState(stateClass);
  CloseAllPopups();
  NotifyChanging(noPopupName);
}

void BaseUIStateMachine::ChangeState(const Engine::TypeInfo& presentationClass) {
  SwitchToState(presentationClass.shortName);
  CloseAllPopups();
  NotifyChanging(noPopupName);
}

void BaseUIStateMachine::ShowPopup(std::string_view popupName) {
  UIState& popup = GetState(popupName);  // std::out_of_range for a name without a state
  // The popup enters from the top popup, or from the screen when none is open. With screen Home
  // and popup A open, showing B raises ("Home", "B") while A is still on top, then pushes B and
  // calls its OnEnter with A.
  State* previous = popupsStack_.empty() ? static_cast<State*>(currentState()) : popupsStack_.back();
  stateChanging.Invoke(currentScreenName(), popup.name);
  popupsStack_.push_back(&popup);
  popup.OnEnter(previous);
}

void BaseUIStateMachine::CloseCurrentPopup() {
  if (popupsStack_.empty()) return;
  UIState* popped = popupsStack_.back();
  // Popped before the notice, so handlers already see the popup below as current. With A and B
  // open over Home, this raises ("Home", "A") and calls B's OnExit with A; closing A then raises
  // ("Home", "null") and passes nullptr.
  popupsStack_.pop_back();
  UIState* next = popupsStack_.empty() ? nullptr : popupsStack_.back();
  stateUpdated.Invoke(currentScreenName(), next ? next->name : std::string(noPopupName));
  popped->OnExit(next);
}

void BaseUIStateMachine::CloseAllPopups() {
  // Exit handlers may open or close popups; walk what was open when the call began.
  const std::vector<UIState*> open = popupsStack_;
  for (auto it = open.rbegin(); it != open.rend(); ++it) (*it)->OnExit(nullptr);
  popupsStack_.clear();
}

void BaseUIStateMachine::CloseScreen() {
  CloseAllPopups();
  // Where to go next is left to the state's CloseState.
  if (UIState* current = currentState()) current->CloseState();
}

void BaseUIStateMachine::BackToPreviousScreen() {
  CloseScreen();
  // Sent after closing, so the name is that of whichever state is current by then.
  NotifyChanging(noPopupName);
}

}  // namespace Kestro::Entities
