// The runner's seven states: what each does on entering, every frame (U), in the late step (L)
// and on leaving.
#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"
#include "framework/scene/TweensManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/generation/world/LevelsManager.h"
#include "game/runners/Character.h"
#include "game/runners/pole/Stick.h"
#include "game/runners/pole/StickSpawner.h"

namespace Kestro::Application::Entities {

namespace {
Engine::Tweening::TweenManager& TweensOf(Character& c) { return Kestro::Managers::TweensManager::Library(c.world()); }
// Entering Run or Slide: a forward speed that is not negative keeps 80 %, a backward one all.
void DampForward(glm::vec3& speed, const Character& c) {
  if (c.GetTotalSpeed().z >= 0.0f) speed.z *= 0.8f;
  speed.y = 0.0f;
}
}  // namespace

// ---- Idle ------------------------------------------------------------------------------------------

void Character::Idle::OnEnter(State* prevState) {
  host->currentSpeed = glm::vec3(0.0f);
  host->UpdateRayCast(host->transform().position(), 5.0f);
  // Without ground under it (past the end of the track) the runner stays where it is; the empty
  // probe's y of 0 would move it there.
  if (host->isGrounded) host->MakeGrounded();
  if (!host->haveStick() && host->autoStickSpawn && host->stickSpawner) host->stickSpawner->SpawnStick(false);
  host->SetTrailsEmitting(false);
  host->ClearTrail();
  if (host->animator) {
    if (dynamic_cast<Finished*>(prevState)) host->animator->CrossFade("Idle", 0.1f);
    else host->animator->Play("Idle");
  }
}

// ---- Run -------------------------------------------------------------------------------------------

void Character::Run::OnEnter(State*) {
  DampForward(host->currentSpeed, *host);
  host->targetSpeedZ = host->maxSpeedZ();
  if (host->animator) host->animator->CrossFadeInFixedTime("Run", 0.1f);
  if (host->stickSpawner) host->stickSpawner->StickRunBehaviour();
  host->isJumpAvailable = true;
}

void Character::Run::Update() {
  if (host->animator) host->animator->SetFloat("RunSpeeMlt", host->GetTotalSpeed().z);
  host->UpdateRayCast(host->transform().position(), 1.1f);
  host->UpdateZSpeedModification();
  host->TakePoleIfAllowed();
  if (host->isGrounded) {
    if (host->isSliding) {
      GoTo<Slide>();
    }
    host->MakeGrounded();
  } else {
    GoTo<Fall>();
  }
  if (!host->isFinished && host->transform().position().z > Managers::LevelsManager::GetLevelLength())
    GoTo<Finished>();
}

void Character::Run::LateUpdate() {
  host->UpdateMovement();
  if (host->stickSpawner) host->stickSpawner->UpdateStickPosition();
}

bool Character::Run::TryPerformVault() {
  if (Managers::StatesManager::currentState() != Managers::StatesManager::State::Game) return false;
  if (!host->haveStick()) return false;
  if (!host->stickSpawner->currentStick->IsJumpAvailable()) return false;
  if (host->GetTotalSpeed().z < 0.0f) return false;
  host->isAutoVaultRequested = false;
  GoTo<Vault>();
  return true;
}

// ---- Vault ------------------------------------------------------------------------------------------

void Character::Vault::OnEnter(State*) {
  perfectModification = 0.0f;
  host->zSpeedModification = 1.0f;
  prevPos = host->transform().position();
  velocity = glm::vec3(0.0f);
  trackingOffset = host->stickSpawner ? host->stickSpawner->transform().localPosition() : glm::vec3(0.0f);
  const float chargeTime = host->settings().characterStickChargeTimeMax;
  const float autoEnd = (host->M() - 1.0f) * 0.03f + chargeTime * 0.55f;
  Character* owner = host;
  vaulting.Kill();
  vaulting = TweensOf(*host)
                 .DelayedCall(std::max(0.0f, autoEnd),
                              [owner] {
                                if (owner->animator) owner->animator->SetBool("AutoFall", true);
                                if (owner->IsIn<Vault>()) owner->SwitchState<Fall>();
                              })
                 .SetTarget(host)
                 .handle();
  if (host->stickSpawner) host->stickSpawner->StickJump();
  if (host->animator) {
    host->animator->SetTrigger("startVault");
    host->animator->SetBool("AutoFall", false);
  }
  Events::CharacterStickGroundHit().Call(host);
}

void Character::Vault::LateUpdate() {
  const glm::vec3 position = host->transform().position();
  const glm::vec3 d = position - prevPos;
  const float m = host->M();
  if (d != glm::vec3(0.0f) && m > 0.0f) velocity = d / m;
  prevPos = position;
  if (host->haveStick())
    host->transform().SetPosition(host->stickSpawner->currentStick->GetStickPosition() - trackingOffset);
}

void Character::Vault::OnInteraction(Engine::Physics::Collider* subject, bool isStick,
                                     const Engine::Physics::Collision*) {
  if (isStick || !subject || host->IsTutorial()) return;
  Generation::Obstacle* obstacle = ObstacleOf(subject);
  if (!obstacle) return;
  GoTo<Fall>();
  host->currentSpeed = Character::PushVectorOf(*obstacle, host->transform().position());
  if (host->stickSpawner) host->stickSpawner->ReleaseStick();
}

void Character::Vault::OnExit(State*) {
  if (host->animator) host->animator->ResetTrigger("startVault");
  CheckPerfect();
  vaulting.Kill();
  host->currentSpeed = LeavingSpeed(velocity, perfectModification, host->IsTutorial());
  Events::CharacterJumped().Call(host);
}

glm::vec3 Character::Vault::LeavingSpeed(const glm::vec3& measured, float perfectModification, bool tutorial) {
  if (tutorial) return {measured.x, 0.7f, 0.4f};
  // The z cap comes before the perfect factor, the y cap after it.
  return {measured.x, std::min(measured.y * (1.7f + perfectModification), vaultImpulseMaxY),
          std::min(vaultImpulseMaxZ, measured.z) * (1.4f + 2.5f * perfectModification)};
}

// ---- Fall -------------------------------------------------------------------------------------------

void Character::Fall::OnEnter(State*) {
  if (host->haveStick()) host->stickSpawner->ReleaseStick();
  if (host->animator) {
    host->animator->SetBool("IsJump", true);
    host->animator->SetBool("isPunchedInAir", false);
  }
  freezeFrameCount = 0;
  host->SetTrailsEmitting(true);
}

void Character::Fall::Update() {
  freezeFrameCount += 1;
  host->UpdateRayCast(host->transform().position(), 1.0f - host->GetTotalSpeed().y);
  // A runner that dropped into a hole and drifted on under the floor beyond it leaves the hole's
  // volume before it is deep enough to die there, and would fall for ever below the track. As deep
  // under the floor above it as the hole's own death depth, it dies the same death.
  if (host->IsLostBelowTrack()) {
    host->Die(DeathReason::Fall);
    return;
  }
  if (host->isGrounded && freezeFrameCount > freezeFrameMax) {
    host->SetTrailsEmitting(false);
    host->MakeGrounded();
    if (host->isSliding) GoTo<Slide>();
    else GoTo<Run>();
  }
}

void Character::Fall::LateUpdate() {
  host->UpdateMovement();
  host->ApplyGravity();
  if (host->stickSpawner) host->stickSpawner->UpdateStickPosition();
  // Off the track where no gap volume catches the fall (pushed off a ledge, through a gap in the
  // floor that has no volume): without this it would fall for ever and never finish. It dies of
  // the fall, and the respawn puts it back on the track.
  if (host->lastGroundY - host->transform().position().y > lostFallDepth) host->Die(DeathReason::Fall);
}

void Character::Fall::OnExit(State* nextState) {
  if (dynamic_cast<Dead*>(nextState) && host->lastDieReason == DeathReason::Fall) return;
  if (host->animator) {
    host->animator->SetBool("IsJump", false);
    host->animator->SetBool("isPunchedInAir", false);
  }
  Events::CharacterLanded().Call(host);
}

// ---- Slide ------------------------------------------------------------------------------------------

void Character::Slide::OnEnter(State*) {
  if (host->stickSpawner) host->stickSpawner->ReleaseStick();
  DampForward(host->currentSpeed, *host);
  host->targetSpeedZ = host->maxSpeedZ();
  if (host->animator) host->animator->SetBool("IsSlide", true);
  host->isJumpAvailable = true;
}

void Character::Slide::Update() {
  host->UpdateRayCast(host->transform().position(), 1.1f);
  if (!host->isGrounded) {
    GoTo<Fall>();
    return;
  }
  if (!host->isSliding) GoTo<Run>();
  host->MakeGrounded();
}

void Character::Slide::LateUpdate() {
  host->UpdateMovement();
  host->AddZSpeedModification(host->settings().characterSlideAcceleration);
}

void Character::Slide::OnExit(State*) {
  if (host->animator) host->animator->SetBool("IsSlide", false);
}

// ---- Finished ---------------------------------------------------------------------------------------

void Character::Finished::OnEnter(State*) {
  host->isFinished = true;
  Character* owner = host;
  auto& tweens = TweensOf(*host);
  tweens.DelayedCall(0.9f, [owner] { owner->SwitchState<Idle>(); }).SetTarget(host);
  host->finishTween.Kill();
  host->finishTween =
      tweens.Float(host->zSpeedModification, 0.0f, 1.0f, [owner](float v) { owner->zSpeedModification = v; }, host)
          .handle();
}

void Character::Finished::Update() {
  if (host->animator) host->animator->SetFloat("RunSpeeMlt", host->GetTotalSpeed().z);
}

void Character::Finished::LateUpdate() {
  host->UpdateMovement();
  if (host->stickSpawner) host->stickSpawner->UpdateStickPosition();
}

// ---- Dead -------------------------------------------------------------------------------------------

void Character::Dead::LateUpdate() {
  if (host->lastDieReason != DeathReason::Fall) return;
  host->UpdateMovement();
  host->ApplyGravity();
  if (host->stickSpawner) host->stickSpawner->UpdateStickPosition();
}

}  // namespace Kestro::Application::Entities
