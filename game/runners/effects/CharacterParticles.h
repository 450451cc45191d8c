#pragma once
// Particle effects that ride on a runner and react to its state changes and jumps: the burst of
// an air jump, the dust of a landing, the dust trail of running and sliding, and the sparkle of a
// collected key (the player's only).
//
// A particle joins its runner's state-change observers once and never leaves them. The runner is
// pooled: every reuse enables its children again, so joining happens on enable with a guard that
// remembers which runner was joined; a reused runner's effects never play twice.
#include "game/core/entities/Entity.h"

namespace Engine::Render {
class ParticleSystem;
}

namespace Kestro::Application::Entities {

class Character;
class State;

class CharacterParticle : public Kestro::Entities::Node {
  KESTRO_REFLECTED(CharacterParticle)

 public:
  Engine::Render::ParticleSystem* myParticle = nullptr;

  void Awake() override;
  void OnEnable() override;
  virtual void OnStateChanged(State* prevState, State* currentState);

  Character* GetOwner() const { return owner; }
  // Times this effect has played since it was made (tests count them).
  int GetPlayCount() const { return playCount_; }

 protected:
  void PlayParticle();
  // Joins the runner's observers unless it already did; the jump particle joins more.
  virtual void JoinOwner();

  Character* owner = nullptr;

 private:
  Character* joined_ = nullptr;
  int playCount_ = 0;
};

// Bursts on a jump in the air, but not on the jump out of a slide.
class JumpParticle : public CharacterParticle {
  KESTRO_REFLECTED(JumpParticle)

 public:
  void OnStateChanged(State* prevState, State* currentState) override;
  void OnJumpExecuted(bool onGround);

 protected:
  void JoinOwner() override;
  State* ownerPreviousState = nullptr;

 private:
  Character* jumpJoined_ = nullptr;
};

// Bursts on landing from Fall into Run (not into Slide).
class LandingParticle : public CharacterParticle {
  KESTRO_REFLECTED(LandingParticle)

 public:
  void OnStateChanged(State* prevState, State* currentState) override;
};

// Emits while the runner runs or slides.
class RunParticle : public CharacterParticle {
  KESTRO_REFLECTED(RunParticle)

 public:
  void OnStateChanged(State* prevState, State* currentState) override;
};

// Sparkles when a key reaches the player.
class KeyCollectedParticle : public CharacterParticle {
  KESTRO_REFLECTED(KeyCollectedParticle)

 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnKeyFlewToPlayer();
};

}  // namespace Kestro::Application::Entities
