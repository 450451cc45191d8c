/*
 * Builds state objects from a chain of state tables, owns them by name and moves a single
 * current-state pointer between them. Lookups by class first translate the type to its short name,
 * so the class and object forms of Init and ChangeState end in the name-based versions.
 * SwitchToState does the transition itself: history, lookup, exit handlers, pointer change, enter
 * handlers. Until Init or a switch sets a current state, the per-frame calls do nothing.
 */
#include "framework/core/StateMachine.h"

#include <stdexcept>

#include "framework/core/Events.h"
#include "framework/core/Exceptions.h"

namespace Kestro {

StateMachineCore::StateMachineCore(std::string machineClassName, const StateTable* table, Accepts accepts,
                                   bool collect)
    : machineClassName_(std::move(machineClassName)), table_(table), accepts_(accepts) {
  // Virtual calls made here reach this class's versions, since the derived part does not exist
  // yet. A machine that needs its own OnStateCreated therefore passes collect = false and collects
  // later.
  Subscribe();
  if (collect) CollectStates(table_);
}

StateMachineCore::~StateMachineCore() { Unsubscribe(); }

void StateMachineCore::Subscribe() {
  subscribedEvents_ = &CurrentFrameworkEvents();
  *subscribedEvents_->PreReset += Subscriber(this, &StateMachineCore::OnPreReset);
}

void StateMachineCore::Unsubscribe() {
  // Null after an earlier Unsubscribe, so a repeated call, such as the destructor's, does nothing.
  if (!subscribedEvents_) return;
  *subscribedEvents_->PreReset -= Subscriber(this, &StateMachineCore::OnPreReset);
  subscribedEvents_ = nullptr;
}

void StateMachineCore::CollectStates(const StateTable* table) {
  for (const StateTable* t = table; t; t = t->base()) {
    for (const auto& entry : t->entries()) {
      // Recorded before the skips below, so abstract and shadowed classes still translate to a
      // name. For a shadowed base class that name leads to the subclass's object.
      classNames_.emplace(entry.type, entry.name);
      if (!entry.create) continue;  // abstract
      std::unique_ptr<State> state = entry.create();
      if (!accepts_(*state)) continue;  // another machine's kind of state
      if (entry.isGeneric)
        throw std::logic_error(
            "Hosted State Machine is currently doesn't support creating state machine and provide host for classes "
            "which is generic typed.");
      if (states_.count(entry.name) > 0) continue;  // shadowed by a subclass's state
      State& ref = *state;
      ref.name = entry.name;
      ref.SetClassName(entry.name);
      ref.machine = this;
      RegisterState(entry.type, std::move(state));
      OnStateCreated(ref);
      // Registration comes first, so SetUp can find this state and those created earlier, but not
      // ones further down the tables.
      ref.SetUp();
    }
  }
}

void StateMachineCore::RegisterState(std::type_index stateClass, std::unique_ptr<State> state) {
  auto known = classNames_.find(stateClass);
  // A class that was never collected falls back to the name the object carries. If the name is
  // taken, the passed object is destroyed on return.
  const std::string name = known != classNames_.end() ? known->second : state->name;
  if (states_.count(name) > 0) return;
  stateNames_.push_back(name);
  states_.emplace(name, std::move(state));
}

// Takes ownership but does not set the object's own name or machine. ChangeToPreviousState looks
// states up by their name field, so that must equal the key.
void StateMachineCore::RegisterState(const std::string& name, std::unique_ptr<State> state) {
  if (states_.count(name) > 0)
    throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
  stateNames_.push_back(name);
  states_.emplace(name, std::move(state));
}

// The view points into classNames_, whose strings stay in place when the map grows. An unknown
// class gives an empty view.
std::string_view StateMachineCore::NameOf(std::type_index stateClass) const {
  auto it = classNames_.find(stateClass);
  return it == classNames_.end() ? std::string_view() : std::string_view(it->second);
}

bool StateMachineCore::ContainsState(std::string_view stateName) const {
  return states_.count(std::string(stateName)) > 0;
}

bool StateMachineCore::ContainsState(std::type_index stateClass) const {
  return ContainsState(NameOf(stateClass));
}

State* StateMachineCore::FindState(std::string_view stateName) const {
  auto it = states_.find(std::string(stateName));
  return it == states_.end() ? nullptr : it->second.get();
}

State* StateMachineCore::FindState(std::type_index stateClass) const { return FindState(NameOf(stateClass)); }

State& StateMachineCore::GetStateBase(std::string_view stateName) const {
  State* state = FindState(stateName);
  if (!state) throw std::out_of_range("The given key '" + std::string(stateName) + "' was not present in the dictionary.");
  return *state;
}

bool StateMachineCore::IsState(std::initializer_list<std::type_index> stateClasses) const {
  if (!currentState_) return false;
  const std::type_index current(typeid(*currentState_));
  for (const auto& c : stateClasses)
    if (c == current) return true;
  return false;
}

void StateMachineCore::Init(std::type_index stateClass) { Init(NameOf(stateClass)); }

// Only the dynamic class of the argument counts: the machine enters its own registered object, not
// necessarily the one passed.
void StateMachineCore::Init(State& state) { Init(std::type_index(typeid(state))); }

void StateMachineCore::Init(std::string_view stateName) {
  State* state = FindState(stateName);
  if (!state)
    throw Exceptions::Exception("Machine [" + machineClassName_ + "] does not have state [" + std::string(stateName) + "]");
  currentState_ = state;
  currentStateName_ = std::string(stateName);
  state->OnEnter(nullptr);
  // Cleared after OnEnter, so entries saved by a switch inside an enter handler are dropped and
  // the history starts with the state that handler ended in.
  ClearStatesHistory();
  SaveCurrentStateToHistory();
}

void StateMachineCore::ChangeState(std::type_index stateClass) { SwitchToState(NameOf(stateClass)); }

void StateMachineCore::ChangeState(State& state) { ChangeState(std::type_index(typeid(state))); }

void StateMachineCore::ChangeToPreviousState() {
  State* previous = PopState();
  // An entry saved while no state was current names nothing to go back to.
  if (!previous) throw Exceptions::Exception("There is no state machines previous states");
  // Not saving the state being left lets repeated calls step further back. After Init(A), then B,
  // then C, the history is A, A, B; going back enters B, then A.
  SwitchToState(previous->name, SwitchType::Regular, false);
}

void StateMachineCore::SwitchToState(std::string_view nextStateName, SwitchType switchType,
                                     bool saveCurrentStateToHistory) {
  if (saveCurrentStateToHistory) SaveCurrentStateToHistory();
  State* next = FindState(nextStateName);
  if (!next)
    throw Exceptions::Exception("Transition called from [" + (currentState_ ? currentState_->className() : std::string()) +
                                "]" + "Machine [" + machineClassName_ + "] does not have state [" +
                                std::string(nextStateName) + "]\n");
  State* previous = currentState_;
  if (next == previous) return;
  // The old state is still current while its exit handlers run; the new one is already current for
  // its enter handlers.
  if (HasFlag(switchType, SwitchType::FirePrevExitEvent) && previous) previous->OnExit(next);
  currentState_ = next;
  currentStateName_ = std::string(nextStateName);
  if (HasFlag(switchType, SwitchType::FireNextEnterEvent)) next->OnEnter(previous);
}

void StateMachineCore::Update() {
  if (currentState_) currentState_->Update();
}
void StateMachineCore::LateUpdate() {
  if (currentState_) currentState_->LateUpdate();
}
void StateMachineCore::FixedUpdate() {
  if (currentState_) currentState_->FixedUpdate();
}

void StateMachineCore::SaveCurrentStateToHistory() {
  statesHistory_.push_back(currentState_);
  // A fourth entry pushes out the oldest: A, B, C, D becomes B, C, D.
  if (statesHistory_.size() == 4) statesHistory_.erase(statesHistory_.begin());
}

State* StateMachineCore::PopState() {
  if (statesHistory_.empty()) throw Exceptions::Exception("There is no state machines previous states");
  State* newest = statesHistory_.back();
  statesHistory_.pop_back();
  return newest;
}

}  // namespace Kestro
