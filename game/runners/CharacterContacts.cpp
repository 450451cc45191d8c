// What a runner's body and pole touch: the contact filter, the answers of the states, the track
// element dispatch and the trigger volumes of gaps and acceleration boards.
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/generation/collectables/TrackTriggers.h"
#include "game/generation/obstacles/Obstacles.h"
#include "game/runners/Character.h"
#include "game/runners/effects/Effects.h"
#include "game/runners/pole/StickSpawner.h"

namespace Kestro::Application::Entities {

using Engine::Physics::Collider;
using Engine::Physics::Collision;
using namespace Kestro::Application::Generation;

namespace {
// Looks up the hierarchy from the collider, so a hit on a child part finds its owner. A null
// collider gives null.
template <class T>
T* Find(Collider* c) {
  return c ? c->GetComponentInParent<T>() : nullptr;
}
template <class T>
void PlaceAbove(const Character& c) {
  const glm::vec3 at = c.transform().position() + glm::vec3(0, 1, 0);
  Kestro::Managers::PoolsManager::CreateElement<T>([&at](T& e) { e.transform().SetPosition(at); });
}
}  // namespace

Obstacle* Character::ObstacleOf(Collider* subject) { return Find<Obstacle>(subject); }

glm::vec3 Character::PushVectorOf(Obstacle& obstacle, const glm::vec3& position) {
  return obstacle.GetPushVector(position);
}

void Character::OnInteraction(Collider* subject, bool isStick, const Collision* collision) {
  if (!subject || subject->object().layer() != interactableLayer_) return;
  // The state answers first, so a springboard may already have moved the runner to Fall when the
  // element is dispatched below.
  StateMachine::OnInteraction(subject, isStick, collision);
  // Has to come before the dispatch: a boost gathered earlier is dropped, and a wall's reduction
  // then works on 1 instead of being wiped.
  if (ObstacleOf(subject)) zSpeedModification = 1.0f;
  if (auto* element = Find<DynamicGenerationElement>(subject))
    ProcessInteractionWithDynamicElement(*element, subject, isStick);
}

// The first matching type wins. Trampolines, gaps and speed walls answer to body and pole alike,
// everything after them to the body alone.
void Character::ProcessInteractionWithDynamicElement(DynamicGenerationElement& element, Collider* subject,
                                                     bool isStick) {
  if (dynamic_cast<Trampoline*>(&element)) return ProcessInteractionWithTrampoline();
  if (dynamic_cast<Gap*>(&element)) return ProcessInteractionWithGap();
  if (auto* wall = dynamic_cast<SpeedReducingWall*>(&element)) return ProcessInteractionWithSpeedReducingWall(*wall);
  if (dynamic_cast<TeslaBase*>(&element)) {
    if (!isStick) ProcessInteractionWithTesla();
    return;
  }
  if (dynamic_cast<LaserBase*>(&element)) {
    if (!isStick) ProcessInteractionWithLaser();
    return;
  }
  if (isStick) return;
  // A tesla or laser touched by the pole ends up here too (through its obstacle) and does nothing.
  Obstacle* obstacle = ObstacleOf(subject);
  if (!obstacle) return;
  // The setting makes harmless obstacles deadly too; otherwise the hit costs no life and only
  // sends the event and places the blood.
  if (settings().isAllObstaclesDeadly || obstacle->isDeadly) {
    Die(DeathReason::Weapon);
    PlaceAbove<BloodDiedParticle>(*this);
  } else {
    Events::CharacterHit().Call(this);
    PlaceAbove<BloodHitParticle>(*this);
  }
}

// Starts the animation only; the launch comes from the trampoline's push vector, applied by the
// state.
void Character::ProcessInteractionWithTrampoline() { StartFlipAnimation(0.3f); }
// Touching the volume does not kill yet: OnTriggerStay waits for the depth.
void Character::ProcessInteractionWithGap() { isInGapTrigger = true; }
void Character::ProcessInteractionWithSpeedReducingWall(SpeedReducingWall& wall) {
  MultiplyZSpeedModification(wall.GetZSpeedReductionFactor());
}
void Character::ProcessInteractionWithTesla() { Die(DeathReason::Tesla); }
void Character::ProcessInteractionWithLaser() { Die(DeathReason::Laser); }

void Character::OnTriggerStay(Collider& other) {
  if (isInGapTrigger && Find<Gap>(&other)) {
    const float top = other.bounds().max().y;
    // Depth is measured from the volume's top: with a limit of 3 and a top at 0, a runner at -3.5
    // dies and one at -2 does not. Dead's entry clears isInGapTrigger, which keeps the sinking
    // body from dying again.
    if (settings().characterGapDepthToDie < top - transform().position().y) {
      // Read by the death's entry, which runs inside Die.
      diedInGap = true;
      // The respawn search starts no further on than the gap's near edge: a gap from z 40 and a
      // death at 43 give 40.
      deathGapStartZ = other.bounds().min().z;
      Die(DeathReason::Fall);
      diedInGap = false;
    }
  } else if (Find<AccelerationBoard>(&other)) {
    // Added on each call, so the boost builds up for as long as the runner stays on the board.
    AddZSpeedModification(settings().characterBoostAcceleration);
  }
}

void Character::OnTriggerExit(Collider& other) {
  if (Find<Gap>(&other)) isInGapTrigger = false;
}

// Direction d is 1 for a contact straight ahead, -1 for one straight behind and 0 without
// contacts. Below the threshold the runner stops, otherwise it takes the obstacle's push; a
// trampoline pushes from any side. A contact 1 behind and 1 below gives about -0.71, which stops a
// runner in Run (-0.5) but pushes one in Slide or Fall (-0.75). The obstacle is returned for the
// springboard checks, null if there is none.
Obstacle* Character::ApplyObstacleContact(Collider* subject, const Collision* collision, float threshold) {
  Obstacle* obstacle = ObstacleOf(subject);
  if (!obstacle) return nullptr;
  const float d = GetCollisionRelativeDirection(collision);
  if (d < threshold && !dynamic_cast<Trampoline*>(obstacle)) currentSpeed = glm::vec3(0.0f);
  else currentSpeed = obstacle->GetPushVector(transform().position());
  return obstacle;
}

void Character::Run::OnInteraction(Collider* subject, bool isStick, const Collision* collision) {
  if (!ObstacleOf(subject)) return;
  if (isStick) {
    // A pole that hits an obstacle is lost, but the body keeps its speed.
    if (host->stickSpawner) host->stickSpawner->ReleaseStick();
    return;
  }
  Obstacle* obstacle = host->ApplyObstacleContact(subject, collision, -0.5f);
  if (dynamic_cast<Springboard*>(obstacle)) {
    if (host->stickSpawner) host->stickSpawner->ReleaseStick();
    // Fall's entry leaves currentSpeed alone, so the push just set carries the runner into the
    // air.
    GoTo<Fall>();
  }
}

// Slide and Fall have no pole case: their pole is dropped on entering.
void Character::Slide::OnInteraction(Collider* subject, bool, const Collision* collision) {
  Obstacle* obstacle = host->ApplyObstacleContact(subject, collision, -0.75f);
  if (dynamic_cast<Springboard*>(obstacle)) {
    if (host->stickSpawner) host->stickSpawner->ReleaseStick();
    GoTo<Fall>();
  }
}

void Character::Fall::OnInteraction(Collider* subject, bool, const Collision* collision) {
  if (!host->ApplyObstacleContact(subject, collision, -0.75f)) return;
  host->isJumpAvailable = true;  // a hit in the air gives the air jump back
  if (host->animator) {
    host->animator->SetBool("isPunchedInAir", true);
    // Starts from time 0, so a second hit in the same fall shows again.
    host->animator->Play("Fly", -1, 0.0f);
  }
}

}  // namespace Kestro::Application::Entities
