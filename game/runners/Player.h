#pragma once
// The runner the user controls: a Character whose states take the finger. Holding the finger
// while running plants the pole as soon as planting is possible; lifting it throws the runner off
// the pole; a release between 0.25 s and 0.30 s after the plant is a perfect vault. Tapping
// without a pole, or in the air, jumps.
#include "game/runners/Character.h"

namespace Kestro::Application::Entities {

class Player : public Character {
  KESTRO_REFLECTED(Player)

 public:
  class Idle;
  class Run;
  class Vault;
  class Fall;
  class Slide;
  class Finished;
  class Dead;

  void SetControlState(bool state) { isControlAvaliable = state; }
  bool IsControlAvailable() const { return isControlAvaliable; }
  // Act for the user (the tutorial): the pointer-down of the player's Run, the pointer-up of its Vault.
  virtual void StartVault();
  virtual void JumpOnStick();
  virtual void OnGameState();

  void OnCreate() override;
  void Subscribe() override;
  void Unsubscribe() override;
  void ShowCrown() override;
  void Die(DeathReason dieReason) override;
  void Resurrect() override;
  void OnInteraction(Engine::Physics::Collider* subject, bool isStick,
                     const Engine::Physics::Collision* collision) override;

  void OnPointerDown();
  void OnPointerUp();

 protected:
  // Registers the player's states; the template assigns the runner's references itself.
  void FindReferences() override;
  void OnJumped(bool onGround) override;

  bool isControlAvaliable = true;
};

class Player::Idle : public StateOf<Player, Character::Idle> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Player.Idle")
};

class Player::Run : public StateOf<Player, Character::Run> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Player.Run")
 public:
  void OnEnter(State* prevState) override;
  void Update() override;
  void OnExit(State* nextState) override;
  void OnPointerDown() override;
  void OnPointerUp() override;
};

class Player::Vault : public StateOf<Player, Character::Vault> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Player.Vault")
 public:
  static constexpr float minJumpTime = 0.15f;
  static constexpr float minPerfectTime = 0.25f;
  static constexpr float maxPerfectTime = 0.3f;

  void OnEnter(State* prevState) override;
  void Update() override;
  void OnPointerUp() override;
  void CheckPerfect() override;
  // Released strictly between 0.25 s and 0.30 s after the plant.
  static bool IsPerfect(float seconds) { return seconds > minPerfectTime && seconds < maxPerfectTime; }
  float GetInStateTimer() const { return inStateTimer; }

 private:
  float inStateTimer = 0.0f;
  bool deferredFall = false;
};

class Player::Fall : public StateOf<Player, Character::Fall> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Player.Fall")
 public:
  void OnExit(State* nextState) override;
  void OnPointerDown() override;
  void OnPointerUp() override;
};

class Player::Slide : public StateOf<Player, Character::Slide> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Player.Slide")
 public:
  void OnPointerDown() override;
};

class Player::Finished : public StateOf<Player, Character::Finished> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Player.Finished")
};

class Player::Dead : public StateOf<Player, Character::Dead> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Player.Dead")
};

}  // namespace Kestro::Application::Entities
