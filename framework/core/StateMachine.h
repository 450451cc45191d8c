#pragma once
// A state machine with named states, enter and exit handlers and a history of the last three
// states. StateMachineCore holds everything; StateMachine<T> only types it for one state kind.
//
// A machine's states come from the state tables of its class chain (StateTable.h): every
// non-abstract class listed there that is a T gets one object, named after its class.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/core/FrameworkEvents.h"
#include "framework/core/IStateMachine.h"
#include "framework/core/State.h"
#include "framework/core/StateTable.h"
#include "framework/core/SwitchType.h"

namespace Kestro {

class StateMachineCore : public IStateMachine {
 public:
  ~StateMachineCore() override;
  StateMachineCore(const StateMachineCore&) = delete;
  StateMachineCore& operator=(const StateMachineCore&) = delete;

  const std::string& machineClassName() const { return machineClassName_; }
  const std::string& currentStateName() const { return currentStateName_; }
  State* currentStateBase() const { return currentState_; }
  const std::vector<State*>& statesHistory() const { return statesHistory_; }
  // State names in registration order.
  const std::vector<std::string>& stateNames() const { return stateNames_; }

  // ---- queries ---------------------------------------------------------------------------
  bool ContainsState(std::string_view stateName) const override;
  bool ContainsState(std::type_index stateClass) const;
  State* FindState(std::string_view stateName) const override;
  State* FindState(std::type_index stateClass) const override;
  // The state of that name; std::out_of_range when there is none.
  State& GetStateBase(std::string_view stateName) const;
  // The current state's class is exactly one of these; false without a current state.
  bool IsState(std::initializer_list<std::type_index> stateClasses) const;
  template <class S>
  bool IsState() const { return dynamic_cast<S*>(currentState_) != nullptr; }
  template <class S>
  bool ContainsState() const { return ContainsState(std::type_index(typeid(S))); }

  // ---- changes ---------------------------------------------------------------------------
  void Init(std::type_index stateClass) override;
  void Init(std::string_view stateName);
  void Init(State& state);
  void ChangeState(std::type_index stateClass) override;
  void ChangeState(State& state);
  void ChangeToPreviousState();
  void BackToPreviousState() override { ChangeToPreviousState(); }
  void SwitchToState(std::string_view nextStateName) { SwitchToState(nextStateName, SwitchType::Regular, true); }
  void SwitchToState(std::string_view nextStateName, bool saveCurrentStateToHistory) {
    SwitchToState(nextStateName, SwitchType::Regular, saveCurrentStateToHistory);
  }
  virtual void SwitchToState(std::string_view nextStateName, SwitchType switchType, bool saveCurrentStateToHistory);
  virtual void Reset() { currentState_ = nullptr; }
  virtual void OnPreReset() { Reset(); }
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();

  // ---- history ---------------------------------------------------------------------------
  void SaveCurrentStateToHistory();
  State* PopState();
  void ClearStatesHistory() { statesHistory_.clear(); }

  // Adds under the state's class name unless present (a subclass's state shadows a base's).
  void RegisterState(std::type_index stateClass, std::unique_ptr<State> state);
  // Adds under the given name; an error when the name is present.
  void RegisterState(const std::string& name, std::unique_ptr<State> state);

 protected:
  using Accepts = bool (*)(const State&);
  // `table` is the most derived machine class's table. Hosted machines pass collect = false and
  // collect once their host is known.
  StateMachineCore(std::string machineClassName, const StateTable* table, Accepts accepts, bool collect = true);

  // Creates and registers the states of a table chain.
  void CollectStates(const StateTable* table);
  virtual void Subscribe();
  virtual void Unsubscribe();
  // Hosted machines hand every new state its host.
  virtual void OnStateCreated(State& /*state*/) {}
  const StateTable* table() const { return table_; }
  // The events this machine subscribed to, kept so it unsubscribes from the same runtime.
  FrameworkEvents* subscribedEvents() const { return subscribedEvents_; }

 private:
  std::string_view NameOf(std::type_index stateClass) const;

  std::string machineClassName_;
  const StateTable* table_;
  Accepts accepts_;
  FrameworkEvents* subscribedEvents_ = nullptr;
  std::vector<State*> statesHistory_;
  std::string currentStateName_;
  State* currentState_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<State>> states_;
  std::vector<std::string> stateNames_;
  std::unordered_map<std::type_index, std::string> classNames_;  // every collected class → short name
};

template <class T>
class StateMachine : public StateMachineCore {
  static_assert(std::is_base_of_v<State, T>, "a machine holds states");

 public:
  StateMachine(std::string machineClassName, const StateTable* table, bool collect = true)
      : StateMachineCore(std::move(machineClassName), table, &AcceptsState, collect) {}

  T* currentState() const { return static_cast<T*>(currentStateBase()); }
  T& GetState(std::string_view stateName) const { return static_cast<T&>(GetStateBase(stateName)); }
  using IStateMachine::GetState;
  using StateMachineCore::Init;
  using StateMachineCore::ChangeState;
  template <class S>
  void Init() { Init(std::type_index(typeid(S))); }
  template <class S>
  void ChangeState() { ChangeState(std::type_index(typeid(S))); }

 private:
  static bool AcceptsState(const State& state) { return dynamic_cast<const T*>(&state) != nullptr; }
};

}  // namespace Kestro
