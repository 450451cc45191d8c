#pragma once
// A rival: a Character whose states make their own decisions. Every six frames (at its own phase,
// `index`) it looks ahead for something in its way and plants its pole or jumps; it also tries
// vaults at random moments, lets go of the pole after a random hold and jumps in the air at
// random. Its forward speed is rubber-banded to the player's: behind the point it aims for it
// speeds up, ahead of it it slows down, and every bot slows towards the end of the track.
#include <vector>

#include "engine/physics/RaycastHit.h"
#include "engine/tween/TweenHandle.h"
#include "game/runners/Character.h"

namespace Kestro::Application::Entities {

class CharacterPlace;

class Bot : public Character {
  KESTRO_REFLECTED(Bot)

 public:
  class Idle;
  class Run;
  class Vault;
  class Fall;
  class Slide;
  class Finished;
  class Dead;

  static constexpr int raycastPeriod = 6;
  static constexpr glm::vec3 sweepHalfExtents{0.5f, 1.2f, 0.5f};

  Bot();

  // ---- set on the template ---------------------------------------------------------------
  CharacterPlace* place = nullptr;
  int index = 0;

  // True on the frames this bot looks ahead: frameCount mod 6 == index.
  bool canRaycast() const { return index == frameCount % raycastPeriod; }

  // The rubber band: pace falls from 1 at the start to randomSpeedModification × 0.6 at the
  // finish; catch-up = clamp((player z − z − distanceToPlayer) × 0.03, −0.3, 2).
  static float RubberBand(float botZ, float playerZ, float levelLength, float randomSpeedModification,
                          float distanceToPlayer);

  virtual void OnGameState();

  float GetSpeedModification() const override;
  void ShowCrown() override;
  void HideCrown() override;
  void OnCreate() override;
  void Subscribe() override;
  void Unsubscribe() override;

  float GetBotSpeedModification() const { return botSpeedModification; }
  float GetDistanceToPlayer() const { return distanceToPlayer; }
  float GetRandomSpeedModification() const { return randomSpeedModification; }
  float GetRayLengthMod() const { return rayLengthMod; }
  int GetFrameCount() const { return frameCount; }
  // For tests and tuning: fix the bot's draws.
  void SetRandomDraws(float speedModification, float distance) {
    randomSpeedModification = speedModification;
    distanceToPlayer = distance;
  }
  // Sweeps the look-ahead box; true when something was hit and nothing hit is a trampoline or
  // (when `boardsToo`) an acceleration board, i.e. when the bot should act.
  bool SweepFindsObstacle(const glm::vec3& direction, float length, bool boardsToo);
  void SetPlaceVisible(bool visible);

 protected:
  void UpdateStep() override;

  int frameCount = 0;
  float rayLengthMod = 1.0f;
  float randomJumpChance = 0.4f;
  float doubleJumpChance = 0.4f;
  float botSpeedModification = 1.0f;
  float distanceToPlayer = 0.0f;
  float randomSpeedModification = 1.0f;

 private:
  std::vector<Engine::Physics::RaycastHit> hits_;
  int interactableMask_ = 0;
};

class Bot::Idle : public StateOf<Bot, Character::Idle> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Bot.Idle")
};

class Bot::Run : public StateOf<Bot, Character::Run> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Bot.Run")
 public:
  void OnEnter(State* prevState) override;
  void Update() override;
  void OnExit(State* nextState) override;

 private:
  Engine::Tweening::TweenHandle delayerJump;
};

class Bot::Vault : public StateOf<Bot, Character::Vault> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Bot.Vault")
 public:
  void OnEnter(State* prevState) override;
  void OnExit(State* nextState) override;

 private:
  Engine::Tweening::TweenHandle vaultingTween;
};

class Bot::Fall : public StateOf<Bot, Character::Fall> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Bot.Fall")
 public:
  void OnEnter(State* prevState) override;
  void OnExit(State* nextState) override;

 private:
  Engine::Tweening::TweenHandle doublejumpTimer;
};

class Bot::Slide : public StateOf<Bot, Character::Slide> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Bot.Slide")
 public:
  void Update() override;
};

class Bot::Finished : public StateOf<Bot, Character::Finished> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Bot.Finished")
};

class Bot::Dead : public StateOf<Bot, Character::Dead> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Bot.Dead")
 public:
  void OnEnter(State* prevState) override;
  void OnExit(State* nextState) override;
};

}  // namespace Kestro::Application::Entities
