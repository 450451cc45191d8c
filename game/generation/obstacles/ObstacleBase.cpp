/*
 * Physics contacts, whether from the obstacle's own callbacks or through an ObstacleContactRelay,
 * all end in OnInteractionEnter or OnInteractionExit. There the touching collider is sorted into
 * runner body, counted pole or neither; the last is dropped. The virtual OnContactStarted hook
 * runs first, then the collision events are raised. Obstacle fills that hook with a spark, a
 * fading blink and the interaction callbacks. The blink is one tween writing one alpha, and it is
 * killed on create and dispose so that no fade outlives a pooled obstacle's use.
 */
#include "game/generation/obstacles/ObstacleBase.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/TweenManager.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/Events.h"
#include "game/runners/Character.h"
#include "game/runners/Player.h"
#include "game/runners/effects/Effects.h"
#include "game/runners/pole/Stick.h"

namespace Kestro::Application::Generation {

using Engine::Physics::Collider;
using Engine::Physics::Collision;

KESTRO_TYPE(ObstacleBase, "Kestro.Application.Generation.ObstacleBase", DynamicGenerationElement)
void ObstacleBase::Reflect(Engine::TypeBuilder<ObstacleBase>&) {}

// Searches upwards, so a collider on a child part of the pole still finds it. A non-null result
// had a linkedCharacter when checked, which is why callers read it without a test.
Entities::Stick* ObstacleBase::CountedStick(Collider& other) {
  Entities::Stick* stick = other.GetComponentInParent<Entities::Stick>();
  if (!stick || !stick->linkedCharacter || stick->isJumpAnimation) return nullptr;
  return stick;
}

Entities::Character* ObstacleBase::RunnerOf(Collider& other) { return other.GetComponent<Entities::Character>(); }

void ObstacleBase::OnCollisionEnter(const Collision& collision) {
  if (collision.collider) OnInteractionEnter(*collision.collider, &collision);
}
void ObstacleBase::OnCollisionExit(const Collision& collision) {
  if (collision.collider) OnInteractionExit(*collision.collider);
}
// A trigger carries no collision data, so hooks receive null here and must test the pointer before
// using it.
void ObstacleBase::OnTriggerEnter(Collider& other) { OnInteractionEnter(other, nullptr); }
void ObstacleBase::OnTriggerExit(Collider& other) { OnInteractionExit(other); }

void ObstacleBase::OnContactStarted(Collider&, const Collision*) {}
void ObstacleBase::OnContactFinished(Collider&) {}

namespace {
bool IsPlayer(const Entities::Character* c) { return dynamic_cast<const Entities::Player*>(c) != nullptr; }
}  // namespace

// A collider that is both a runner and part of a counted pole raises both groups of events, yet
// the hook runs just once.
void ObstacleBase::OnInteractionEnter(Collider& other, const Collision* collision) {
  Entities::Character* runner = RunnerOf(other);
  Entities::Stick* stick = CountedStick(other);
  if (runner) {
    OnContactStarted(other, collision);
    Events::CharacterCollidedObstacle().Call(runner, this);
    // The player raises the general event and then its own, so a listener on both hears one
    // contact twice.
    if (IsPlayer(runner)) Events::PlayerCollidedObstacle().Call(this);
    if (!stick) return;
  } else {
    if (!stick || ignoreStick()) return;
    OnContactStarted(other, collision);
  }
  Entities::Character* holder = stick->linkedCharacter;
  Events::CharacterStickCollidedObstacle().Call(holder, this);
  if (IsPlayer(holder)) Events::PlayerStickCollidedObstacle().Call(this);
}

// The pole is judged afresh on exit. If it was let go or began its jump animation meanwhile, no
// finish is reported, so overrides can't count on every start being paired.
void ObstacleBase::OnInteractionExit(Collider& other) {
  if (RunnerOf(other) || (CountedStick(other) && !ignoreStick())) OnContactFinished(other);
}

// ---- Obstacle ----------------------------------------------------------------------------------

KESTRO_TYPE(Obstacle, "Kestro.Application.Generation.Obstacle", ObstacleBase)
void Obstacle::Reflect(Engine::TypeBuilder<Obstacle>& t) {
  t.field("isDeadly", &Obstacle::isDeadly).field("meshRenderer", &Obstacle::meshRenderer);
}

glm::vec3 Obstacle::GetPushVector(const glm::vec3&) { return glm::vec3(0.0f); }

void Obstacle::Awake() {
  ObstacleBase::Awake();
  // A renderer already set through the reflected field wins; the search is only the fallback.
  if (!meshRenderer) meshRenderer = GetComponentInChildren<Engine::Render::MeshRenderer>(true);
  // The blink colour's entries made now, while the block is built, rather than the first time the
  // pooled obstacle is laid during a race.
  SetBlinkAlpha(0.0f);
}

void Obstacle::OnCreate() {
  ObstacleBase::OnCreate();
  // Killed before the alpha is zeroed, as a fade still running would write its own value over the
  // 0.
  blink.Kill();
  SetBlinkAlpha(0.0f);
}

void Obstacle::OnDispose() {
  blink.Kill();
  ObstacleBase::OnDispose();
}

// The block is written even without a renderer, so BlinkAlpha still follows the fade.
void Obstacle::SetBlinkAlpha(float alpha) {
  mpBlock.SetColor(materialColorName, Engine::Color(1.0f, 1.0f, 1.0f, alpha));
  if (meshRenderer) meshRenderer->SetPropertyBlock(mpBlock);
}

float Obstacle::BlinkAlpha() const { return mpBlock.GetColor(materialColorName).a; }

void Obstacle::SpawnCollisionParticle(Collider& other) {
  // The spark appears at the touching collider's position, not at a contact point, which a trigger
  // contact would not have.
  const glm::vec3 at = other.transform().position();
  Kestro::Managers::PoolsManager::CreateElement<Entities::CollisionParticle>(
      [&at](Entities::CollisionParticle& p) { p.transform().SetPosition(at); });
}

// A second touch during a fade restarts it at full strength instead of adding another. Alpha
// starts at 150/255, about 0.59, and is about 0.29 after 0.125 s.
void Obstacle::CollisionBlink() {
  blink.Kill();
  SetBlinkAlpha(blinkAlpha);
  blink = Tweens()
              .Float(blinkAlpha, 0.0f, blinkTime, [this](float a) { SetBlinkAlpha(a); }, this)
              .SetEase(Engine::Tweening::Ease::Linear)
              .handle();
}

void Obstacle::Feedback(Collider& other) {
  SpawnCollisionParticle(other);
  CollisionBlink();
  // Callbacks must not add to or remove from `interaction` while they run, since that would
  // invalidate this loop's iterators.
  for (auto& callback : interaction) callback(&other);
}

// Overrides that still want the spark and blink have to call Feedback themselves or come through
// here.
void Obstacle::OnContactStarted(Collider& other, const Collision*) { Feedback(other); }

// ---- relay -------------------------------------------------------------------------------------

KESTRO_TYPE(ObstacleContactRelay, "Kestro.Application.Generation.ObstacleContactRelay", Engine::Behaviour)
void ObstacleContactRelay::Reflect(Engine::TypeBuilder<ObstacleContactRelay>&) {}

// The owner is looked up once and cached; a failed search is repeated at the next contact. An
// inactive or disabled owner stays cached but yields null, so its parts' contacts are dropped
// until it is enabled again.
ObstacleBase* ObstacleContactRelay::Owner() {
  if (!owner) owner = GetComponentInParent<ObstacleBase>();
  return owner && owner->IsActiveAndEnabled() ? owner : nullptr;
}

void ObstacleContactRelay::OnCollisionEnter(const Collision& collision) {
  if (ObstacleBase* o = Owner(); o && collision.collider) o->OnInteractionEnter(*collision.collider, &collision);
}
void ObstacleContactRelay::OnCollisionExit(const Collision& collision) {
  if (ObstacleBase* o = Owner(); o && collision.collider) o->OnInteractionExit(*collision.collider);
}
void ObstacleContactRelay::OnTriggerEnter(Collider& other) {
  if (ObstacleBase* o = Owner()) o->OnInteractionEnter(other, nullptr);
}
void ObstacleContactRelay::OnTriggerExit(Collider& other) {
  if (ObstacleBase* o = Owner()) o->OnInteractionExit(other);
}

}  // namespace Kestro::Application::Generation
