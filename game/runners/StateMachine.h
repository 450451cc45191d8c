#pragma once
// The small state machine every runner carries on its own scene object. A state is a plain object
// with a fixed set of hooks; the machine keeps one instance per state class, keyed by the class's
// short name ("Run"), and forwards the per-frame, late, contact and trigger callbacks to the
// current one.
//
// Name-keyed lookup is what makes the machine serve a family of runners: Character's code asks
// for its own `Run`, and when a Player registered `Player::Run` (derived from `Character::Run`)
// under the same name, that instance is the one that runs.
//
// Every level of a state family declares its own `host`, typed as that level's owner:
//
//   class Character::Run : public StateOf<Character> { KESTRO_ENTITY_STATE("Kestro.Application.Entities.Character.Run") };
//   class Player::Run : public StateOf<Player, Character::Run> { KESTRO_ENTITY_STATE("...Player.Run") };
//
// WriteStates fills every level's `host` with the same machine, so each level reaches its own
// owner's members with no casts. Transitions allocate nothing: the instances are made once and
// looked up by a short text key.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/physics/Fwd.h"
#include "game/core/entities/Entity.h"

namespace Kestro::Application::Entities {

class StateMachine;

// The identity of a state class: one address per class.
using StateTypeId = const void*;
template <class T>
StateTypeId StateTypeOf() {
  static const char tag = 0;
  return &tag;
}

// The short name of a dotted full name: "Kestro.Application.Entities.Player.Run" -> "Run".
constexpr std::string_view ShortStateName(std::string_view fullName) {
  const std::size_t dot = fullName.rfind('.');
  return dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
}

// Declares a state class's names; every state class of a family writes it.
#define KESTRO_ENTITY_STATE(FullName)                                                        \
 public:                                                                                     \
  static constexpr std::string_view stateFullName = FullName;                                \
  static constexpr std::string_view stateName = ::Kestro::Application::Entities::ShortStateName(FullName); \
                                                                                             \
 private:

class State {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.State")

 public:
  State() = default;
  virtual ~State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // prevState: the state that was current, or none when the change was made by SetState.
  virtual void OnEnter(State* /*prevState*/) {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnExit(State* /*nextState*/) {}
  // Input, forwarded by owners that take it (the player).
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  // The owner touched something; isStick when its pole made the contact; collision is none for
  // trigger contacts.
  virtual void OnInteraction(Engine::Physics::Collider* /*subject*/, bool /*isStick*/,
                             const Engine::Physics::Collision* /*collisionData*/) {}

  // Asks the owning machine to switch to T. Does not check that this state is the current one.
  template <class T>
  void GoTo();

  // Sets the owner reference of every level, from this class towards State. Each level that
  // declares a host overrides it and calls its base first (StateOf does that).
  virtual void BindHost(StateMachine& machine) { host = &machine; }

 private:
  StateMachine* host = nullptr;
};

// A state level whose owner is `Owner`, deriving from `Base` (State or the same-named state of
// the owner's base class).
template <class Owner, class Base = State>
class StateOf : public Base {
 public:
  void BindHost(StateMachine& machine) override {
    Base::BindHost(machine);
    host = static_cast<Owner*>(&machine);
  }

 protected:
  Owner* host = nullptr;
};

class StateMachine : public Element {
  KESTRO_REFLECTED(StateMachine)

 public:
  // One entry of the list handed to WriteStates.
  struct StateClass {
    std::string_view name;      // short name
    std::string_view fullName;  // for messages
    StateTypeId type = nullptr;
    std::unique_ptr<State> (*create)() = nullptr;
  };
  template <class T>
  static StateClass Class() {
    return {T::stateName, T::stateFullName, StateTypeOf<T>(), [] { return std::unique_ptr<State>(new T()); }};
  }

  StateMachine();

  // Replaces the registered set with one fresh instance of each class, in order. A name given
  // twice is an error (std::invalid_argument).
  virtual void WriteStates(const std::vector<StateClass>& classes);

  // Makes T current without exiting the previous state.
  template <class T>
  void SetState() {
    SetStateById(StateTypeOf<T>(), T::stateName, T::stateFullName);
  }
  // A normal transition: the current state's OnExit(next), the next one's OnEnter(current), the
  // observers, and only then the new current state.
  template <class T>
  void SwitchState() {
    SwitchStateById(StateTypeOf<T>(), T::stateName, T::stateFullName);
  }
  // Raises Kestro::Exceptions::Exception "StateMachine does not have state {0}" when no state is
  // registered under the name.
  void ValidateState(std::string_view name, std::string_view fullName) const;

  State* GetCurrentState() const { return currentState; }
  std::string_view GetCurrentStateName() const { return currentStateName; }
  // Whether the current state is T's instance or one derived from T (a Player's Run is a Run).
  template <class T>
  bool IsIn() const {
    return dynamic_cast<T*>(currentState) != nullptr;
  }
  // The registered instance of that name, or none.
  State* FindState(std::string_view name) const;

  // Observers of every change: (previous, next); previous is none after SetState.
  std::function<void(State*, State*)> stateChanged;

  // ---- engine callbacks ------------------------------------------------------------------
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const Engine::Physics::Collision& collision) override;
  void OnTriggerEnter(Engine::Physics::Collider& other) override;
  void OnTriggerExit(Engine::Physics::Collider& other) override;  // nothing here
  void OnDestroy() override;
  // A machine going back to its pool rests in no state, so the next use's first SetState enters.
  void OnDispose() override;

  // Passes the contact to the current state; owners override it to filter contacts first. The
  // pole calls it on its runner with isStick true.
  virtual void OnInteraction(Engine::Physics::Collider* subject, bool isStick,
                             const Engine::Physics::Collision* collision);

 protected:
  // Per-frame step of the current state; Bot replaces it.
  virtual void UpdateStep();

  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::unique_ptr<State>, NameHash, std::equal_to<>> states;
  State* currentState = nullptr;

 private:
  void SetStateById(StateTypeId type, std::string_view name, std::string_view fullName);
  void SwitchStateById(StateTypeId type, std::string_view name, std::string_view fullName);
  bool WarnIfSame(StateTypeId type, std::string_view name);
  void ClearState();
  State& Lookup(std::string_view name, std::string_view fullName) const;

  StateTypeId currentStateType = nullptr;
  std::string_view currentStateName;  // names are static text: keeping a view costs nothing
};

template <class T>
void State::GoTo() {
  host->SwitchState<T>();
}

}  // namespace Kestro::Application::Entities
