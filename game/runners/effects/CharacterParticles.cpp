/*
 * Plays particle effects for a runner's state changes, jumps and collected keys. On enable an
 * effect finds its runner and wraps itself into the runner's stateChanged callback; each change
 * then reaches the virtual OnStateChanged, where subclasses decide whether to call PlayParticle.
 * The jump effect also listens to onJumpExecuted and judges the jump by the state it saw last,
 * while the key effect plays on a global event instead.
 */
#include "game/runners/effects/CharacterParticles.h"

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Events.h"
#include "game/runners/Character.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(CharacterParticle, "Kestro.Application.Entities.CharacterParticle", Kestro::Entities::Node)
void CharacterParticle::Reflect(Engine::TypeBuilder<CharacterParticle>& t) {
  t.field("myParticle", &CharacterParticle::myParticle);
}
KESTRO_TYPE(JumpParticle, "Kestro.Application.Entities.JumpParticle", CharacterParticle)
void JumpParticle::Reflect(Engine::TypeBuilder<JumpParticle>&) {}
KESTRO_TYPE(LandingParticle, "Kestro.Application.Entities.LandingParticle", CharacterParticle)
void LandingParticle::Reflect(Engine::TypeBuilder<LandingParticle>&) {}
KESTRO_TYPE(RunParticle, "Kestro.Application.Entities.RunParticle", CharacterParticle)
void RunParticle::Reflect(Engine::TypeBuilder<RunParticle>&) {}
KESTRO_TYPE(KeyCollectedParticle, "Kestro.Application.Entities.KeyCollectedParticle", CharacterParticle)
void KeyCollectedParticle::Reflect(Engine::TypeBuilder<KeyCollectedParticle>&) {}

void CharacterParticle::Awake() {
  Node::Awake();
  owner = GetComponentInParent<Character>();
  if (!myParticle) myParticle = GetComponent<Engine::Render::ParticleSystem>();
}

void CharacterParticle::OnEnable() {
  Node::OnEnable();
  // Covers an effect that found no runner above it in Awake; with none here either, JoinOwner does
  // nothing and the next enable tries again.
  if (!owner) owner = GetComponentInParent<Character>();
  JoinOwner();
}

void CharacterParticle::JoinOwner() {
  if (!owner || joined_ == owner) return;
  joined_ = owner;
  // The runner keeps one observer: this one goes after whatever was there.
  auto previous = std::move(owner->stateChanged);
  // The closure keeps a raw pointer to this effect and is not taken out again, so the effect must
  // live as long as its runner can change state.
  owner->stateChanged = [previous = std::move(previous), this](State* prev, State* next) {
    if (previous) previous(prev, next);
    OnStateChanged(prev, next);
  };
}

void CharacterParticle::OnStateChanged(State*, State*) {}

void CharacterParticle::PlayParticle() {
  ++playCount_;
  if (myParticle) myParticle->Play();
}

// ---- jump ------------------------------------------------------------------------------------------------

void JumpParticle::JoinOwner() {
  CharacterParticle::JoinOwner();
  // The base call has just set joined_ to the owner, so that field can't tell a first join from a
  // repeat. Without a marker of its own, each enable would add another entry and one air jump
  // would play several times.
  if (!owner || jumpJoined_ == owner) return;
  jumpJoined_ = owner;
  owner->onJumpExecuted.push_back([this](bool onGround) { OnJumpExecuted(onGround); });
}

// Despite its name, this holds the state entered last, which is the one OnJumpExecuted tests for a
// slide.
void JumpParticle::OnStateChanged(State*, State* currentState) { ownerPreviousState = currentState; }

void JumpParticle::OnJumpExecuted(bool onGround) {
  if (onGround || dynamic_cast<Character::Slide*>(ownerPreviousState)) return;
  PlayParticle();
}

// ---- landing and running ----------------------------------------------------------------------------------

void LandingParticle::OnStateChanged(State* prevState, State* currentState) {
  if (dynamic_cast<Character::Run*>(currentState) && dynamic_cast<Character::Fall*>(prevState)) PlayParticle();
}

void RunParticle::OnStateChanged(State*, State* currentState) {
  const bool on = dynamic_cast<Character::Run*>(currentState) || dynamic_cast<Character::Slide*>(currentState);
  if (!myParticle) return;
  // Going from Run to Slide finds the system still playing, so it is neither restarted nor counted
  // again.
  if (on && !myParticle->isPlaying()) PlayParticle();
  myParticle->emissionEnabled = on;
}

// ---- key --------------------------------------------------------------------------------------------------

void KeyCollectedParticle::OnEnable() {
  CharacterParticle::OnEnable();
  Events::KeyFlewToPlayer() += Subscriber(this, &KeyCollectedParticle::OnKeyFlewToPlayer);
}

void KeyCollectedParticle::OnDisable() {
  Events::KeyFlewToPlayer() -= Subscriber(this, &KeyCollectedParticle::OnKeyFlewToPlayer);
  CharacterParticle::OnDisable();
}

void KeyCollectedParticle::OnKeyFlewToPlayer() { PlayParticle(); }

}  // namespace Kestro::Application::Entities
