/*
 * Turns the pointer into vaults and jumps for the runner under the player's control, and sends the
 * player's own events on top of the base runner's. Presses and releases reach the current state
 * only while control is on and the game is in its Game state; each state decides what they mean. A
 * press held through a fall is remembered in isAutoVaultRequested, which Run tries to honour every
 * frame until a vault starts or the pointer is released.
 */
#include "game/runners/Player.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/generation/collectables/TrackTriggers.h"
#include "game/generation/obstacles/Obstacles.h"
#include "game/runners/PerfectModeManager.h"
#include "game/runners/pole/StickSpawner.h"
#include "game/tutorial/TutorialManager.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(Player, "Kestro.Application.Entities.Player.Player", Character)
void Player::Reflect(Engine::TypeBuilder<Player>&) {}

void Player::FindReferences() {
  // Unqualified names pick the states nested in Player first, so its own Run, Vault, Fall and
  // Slide are registered instead of the base ones.
  WriteStates({Class<Idle>(), Class<Run>(), Class<Vault>(), Class<Fall>(), Class<Slide>(), Class<Finished>(),
               Class<Dead>()});
}

void Player::OnCreate() {
  Character::OnCreate();
  // The tutorial starts with pointer input off; StartVault and JumpOnStick do not look at this
  // flag.
  isControlAvaliable = !IsTutorial();
  characterName = "You";
}

void Player::Subscribe() {
  Character::Subscribe();
  Events::PointerDown() += Subscriber(this, &Player::OnPointerDown);
  Events::PointerUp() += Subscriber(this, &Player::OnPointerUp);
  Events::GameState() += Subscriber(this, &Player::OnGameState);
}

void Player::Unsubscribe() {
  Events::PointerDown() -= Subscriber(this, &Player::OnPointerDown);
  Events::PointerUp() -= Subscriber(this, &Player::OnPointerUp);
  Events::GameState() -= Subscriber(this, &Player::OnGameState);
  Character::Unsubscribe();
}

namespace {
bool InGame() { return Managers::StatesManager::currentState() == Managers::StatesManager::State::Game; }
}  // namespace

void Player::OnPointerDown() {
  if (isControlAvaliable && InGame() && currentState) currentState->OnPointerDown();
}

void Player::OnPointerUp() {
  if (isControlAvaliable && InGame() && currentState) currentState->OnPointerUp();
}

void Player::OnGameState() { SwitchState<Run>(); }

// Acts like a press, but does nothing outside Run.
void Player::StartVault() {
  if (auto* run = dynamic_cast<Run*>(currentState)) run->OnPointerDown();
}

// Acts like a release, so one that comes too early in the vault is deferred in the same way.
void Player::JumpOnStick() {
  if (auto* vault = dynamic_cast<Vault*>(currentState)) vault->OnPointerUp();
}

void Player::OnJumped(bool onGround) {
  Character::OnJumped(onGround);
  Events::PlayerJumped().Call();
}

void Player::ShowCrown() {
  Character::ShowCrown();
  Events::PlayerCrownShown().Call();
}

void Player::Die(DeathReason dieReason) {
  Character::Die(dieReason);
  // Only the respawn after a fall calls Resurrect, which gives control back; switched off for
  // another death, it would stay off.
  if (dieReason == DeathReason::Fall) isControlAvaliable = false;
}

void Player::Resurrect() {
  isJumpAvailable = false;
  isControlAvaliable = true;
}

void Player::OnInteraction(Engine::Physics::Collider* subject, bool isStick,
                           const Engine::Physics::Collision* collision) {
  Character::OnInteraction(subject, isStick, collision);
  if (!subject) return;
  // The base's layer filter ends only the base call, so rings are looked for on any layer, and the
  // pole can collect one too.
  if (subject->GetComponentInParent<Generation::Ring>()) {
    const glm::vec3 boost = settings().characterRingBoost;
    zSpeedModification = 1.0f;
    currentSpeed.z = boost.z;
    // Forward speed is replaced, but upward speed is only raised: with a boost of 0.3, a fall at
    // -0.5 becomes 0.3 and a climb at 0.6 stays.
    currentSpeed.y = std::max(currentSpeed.y, boost.y);
  }
  if (IsTutorial() && ObstacleOf(subject)) Events::TutorialActivateNextStepRequest().Call();
}

// ---- states ----------------------------------------------------------------------------------------

void Player::Run::OnEnter(State* prevState) {
  Character::Run::OnEnter(prevState);
  Events::PlayerRunStateStarted().Call();
}

void Player::Run::Update() {
  Character::Run::Update();
  // A held finger plants the pole on the first frame it can, right after a landing say; only
  // while this is still the current state.
  if (host->isAutoVaultRequested && host->GetCurrentState() == this) TryPerformVault();
}

void Player::Run::OnExit(State*) { Events::PlayerRunStateFinished().Call(); }

void Player::Run::OnPointerDown() {
  // Input comes before the state's step, so a press on the first frame after a landing found no
  // pole yet and jumped instead, with no pole, into what lay ahead: the pole comes first when
  // the way is clear for one.
  host->TakePoleIfAllowed();
  if (!host->haveStick()) {
    host->TryJump(true);
    return;
  }
  // Set before the attempt, so that a vault refused now is tried again by Update while the finger
  // is down; a successful one clears it.
  host->isAutoVaultRequested = true;
  TryPerformVault();
}

void Player::Run::OnPointerUp() { host->isAutoVaultRequested = false; }

void Player::Vault::OnEnter(State* prevState) {
  Character::Vault::OnEnter(prevState);
  deferredFall = false;
  inStateTimer = 0.0f;
}

void Player::Vault::Update() {
  inStateTimer += host->world().time().deltaTime;
  // Carries out a release that came too early: with a minimum of 0.2, letting go at 0.05 ends the
  // vault on the first update past 0.2.
  if (inStateTimer > minJumpTime && deferredFall) GoTo<Player::Fall>();
}

void Player::Vault::OnPointerUp() {
  if (inStateTimer < minJumpTime) deferredFall = true;
  else GoTo<Player::Fall>();
}

// Runs from the base's OnExit, before the leaving speed is computed. The count is read before the
// event updates it, so the bonus reflects the earlier streak: 0, 0.1 or 0.2. With two perfect
// vaults behind it, a third gets 0.2, which makes both the y and z factors 1.9. A count of 0 after
// the event means the streak broke, and the bonus is dropped.
void Player::Vault::CheckPerfect() {
  perfectModification = static_cast<float>(std::clamp(Managers::PerfectModeManager::GetPerfectMovesCount(), 0, 2)) * 0.1f;
  Events::PlayerVaulted().Call(IsPerfect(inStateTimer));
  if (Managers::PerfectModeManager::GetPerfectMovesCount() == 0) perfectModification = 0.0f;
}

void Player::Fall::OnExit(State* nextState) {
  Character::Fall::OnExit(nextState);
  // Sent on every exit, even for a death by falling, where the base returns before its own landing
  // event.
  Events::PlayerLanded().Call();
}

void Player::Fall::OnPointerDown() {
  // One press does two things: it tries an air jump now and, if still held on landing, asks Run
  // for a vault.
  host->isAutoVaultRequested = true;
  host->TryJump(false);
}

void Player::Fall::OnPointerUp() { host->isAutoVaultRequested = false; }

// Slide drops the pole on entry, so a press can only jump.
void Player::Slide::OnPointerDown() { host->TryJump(true); }

}  // namespace Kestro::Application::Entities
