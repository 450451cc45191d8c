/*
 * Holds the current state as a pointer, a type tag and a name, and routes the callbacks through
 * the pointer, doing nothing while it is null. Both kinds of change test for a repeat and look the
 * state up before touching anything, so an unknown name throws with the machine unchanged. They
 * differ in when the pointer moves: SetState moves it before OnEnter, SwitchState after OnEnter
 * and the observers. WriteStates has to run first, since lookups find only what it registered.
 */
#include "game/runners/StateMachine.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "framework/core/Exceptions.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(StateMachine, "Kestro.Application.Entities.StateMachine", Element)
void StateMachine::Reflect(Engine::TypeBuilder<StateMachine>&) {}

StateMachine::StateMachine() { states.reserve(20); }

void StateMachine::WriteStates(const std::vector<StateClass>& classes) {
  // Clearing the map destroys the old instances, so the pointer into it is dropped too.
  states.clear();
  currentState = nullptr;
  currentStateType = nullptr;
  currentStateName = {};
  for (const StateClass& c : classes) {
    std::unique_ptr<State> instance = c.create();
    instance->BindHost(*this);
    const auto [it, added] = states.emplace(std::string(c.name), std::move(instance));
    if (!added)
      throw std::invalid_argument(fmt::format("An item with the same key has already been added. Key: {}", c.name));
  }
}

void StateMachine::ValidateState(std::string_view name, std::string_view fullName) const {
  if (states.find(name) == states.end())
    throw Kestro::Exceptions::Exception(fmt::format("StateMachine does not have state {}", fullName));
}

State* StateMachine::FindState(std::string_view name) const {
  const auto it = states.find(name);
  return it == states.end() ? nullptr : it->second.get();
}

State& StateMachine::Lookup(std::string_view name, std::string_view fullName) const {
  ValidateState(name, fullName);
  return *states.find(name)->second;
}

bool StateMachine::WarnIfSame(StateTypeId type, std::string_view name) {
  // The tag belongs to the class named in the call, not to the registered instance. After a switch
  // to Character::Run, a request for Player::Run counts as a different state.
  if (type != currentStateType) return false;
  // Logged rarely (a second deadly contact in one step, say); the message is built only then. It
  // changes nothing the player sees, so it goes to the log file, not to stderr.
  world().log().Info(fmt::format("Attempting to set same state [{}] multiple times", name));
  return true;
}

void StateMachine::SetStateById(StateTypeId type, std::string_view name, std::string_view fullName) {
  if (WarnIfSame(type, name)) return;
  State& next = Lookup(name, fullName);
  currentState = &next;
  currentStateType = type;
  next.OnEnter(nullptr);
  currentStateName = name;
  if (stateChanged) stateChanged(nullptr, &next);
}

void StateMachine::SwitchStateById(StateTypeId type, std::string_view name, std::string_view fullName) {
  if (WarnIfSame(type, name)) return;
  State& next = Lookup(name, fullName);
  State* current = currentState;
  if (current) current->OnExit(&next);
  // While the next state enters, the machine still reports the state being left.
  next.OnEnter(current);
  if (stateChanged) stateChanged(current, &next);
  // Written last, so a change requested inside OnEnter or an observer is overwritten here; such a
  // request has to wait until this call has returned.
  currentState = &next;
  currentStateType = type;
  currentStateName = name;
}

void StateMachine::UpdateStep() {
  if (currentState) currentState->Update();
}

void StateMachine::Update() { UpdateStep(); }

void StateMachine::LateUpdate() {
  if (currentState) currentState->LateUpdate();
}

// Collisions and triggers both pass through the virtual OnInteraction, so one override filters
// both.
void StateMachine::OnCollisionEnter(const Engine::Physics::Collision& collision) {
  OnInteraction(collision.collider, false, &collision);
}

void StateMachine::OnTriggerEnter(Engine::Physics::Collider& other) { OnInteraction(&other, false, nullptr); }

void StateMachine::OnTriggerExit(Engine::Physics::Collider&) {}

void StateMachine::OnInteraction(Engine::Physics::Collider* subject, bool isStick,
                                 const Engine::Physics::Collision* collision) {
  if (currentState) currentState->OnInteraction(subject, isStick, collision);
}

void StateMachine::OnDestroy() {
  Element::OnDestroy();
  ClearState();
}

void StateMachine::OnDispose() {
  Element::OnDispose();
  ClearState();
}

// Forgets the current state without calling its OnExit. The instances stay registered, so a reused
// machine needs no new WriteStates.
void StateMachine::ClearState() {
  currentState = nullptr;
  currentStateType = nullptr;
  currentStateName = {};
}

}  // namespace Kestro::Application::Entities
