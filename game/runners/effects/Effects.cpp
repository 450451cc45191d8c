/*
 * Runs the short-lived effects that come from pools: particle bursts, an explosion with a flash,
 * scattered body parts and a falling gravestone. They share one cycle: OnCreate restarts the
 * visuals for this use and sets a delayed Destroy, and OnDispose cancels what is still pending.
 * Components found earlier are kept between uses, so OnCreate has to clear whatever the last use
 * left in them.
 */
#include "game/runners/effects/Effects.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"
#include "framework/resources/pools/IPoolable.h"
#include "framework/scene/TweensManager.h"
#include "game/runners/pole/RagDollPart.h"

namespace Kestro::Application::Entities {

using Engine::Tweening::Ease;

KESTRO_TYPE(PoolableParticle, "Kestro.Application.Entities.PoolableParticle", Element)
void PoolableParticle::Reflect(Engine::TypeBuilder<PoolableParticle>& t) {
  t.tag(Kestro::Managers::IPoolable::tag)
      .field("destroyTime", &PoolableParticle::destroyTime)
      .field("myParticle", &PoolableParticle::myParticle);
}
KESTRO_TYPE(BloodDiedParticle, "Kestro.Application.Entities.BloodDiedParticle", PoolableParticle)
void BloodDiedParticle::Reflect(Engine::TypeBuilder<BloodDiedParticle>&) {}
KESTRO_TYPE(BloodHitParticle, "Kestro.Application.Entities.BloodHitParticle", PoolableParticle)
void BloodHitParticle::Reflect(Engine::TypeBuilder<BloodHitParticle>&) {}
KESTRO_TYPE(TeslaHitParticle, "Kestro.Application.Entities.TeslaHitParticle", PoolableParticle)
void TeslaHitParticle::Reflect(Engine::TypeBuilder<TeslaHitParticle>&) {}

namespace {
}  // namespace

void PoolableParticle::Awake() {
  Element::Awake();
  if (!myParticle) myParticle = GetComponentInChildren<Engine::Render::ParticleSystem>(true);
}

void PoolableParticle::OnCreate() {
  Element::OnCreate();
  if (myParticle) {
    // A reused copy may still hold particles from its last use; they are cleared so the new burst
    // starts empty.
    myParticle->Clear();
    myParticle->Play();
  }
  life_.Kill();
  life_ = Tweens().DelayedCall(destroyTime, [this] { Destroy(); }).SetTarget(this).handle();
}

void PoolableParticle::OnDispose() {
  // A copy disposed early must not keep its timer. With a destroyTime of 2, a copy disposed at 0.5
  // s and reused at 1 s would otherwise be destroyed at 2 s, halfway through its new life.
  life_.Kill();
  Element::OnDispose();
}

KESTRO_TYPE(CollisionParticle, "Kestro.Application.Entities.CollisionParticle", Element)
void CollisionParticle::Reflect(Engine::TypeBuilder<CollisionParticle>& t) { t.tag(Kestro::Managers::IPoolable::tag); }

namespace {
void Replay(const std::vector<Engine::Render::ParticleSystem*>& systems) {
  for (auto* p : systems) {
    p->Clear();
    p->Play();
  }
}
}  // namespace

// The particle systems are found once, when the pooled copy is made, not each time it is used.
void CollisionParticle::Awake() {
  Element::Awake();
  systems_ = object().GetComponentsInChildren<Engine::Render::ParticleSystem>(true);
}

void CollisionParticle::OnCreate() {
  Element::OnCreate();
  // Relies on Awake having filled the list; with an empty list nothing plays, but the timer below
  // still returns the copy.
  Replay(systems_);
  life_.Kill();
  life_ = Tweens().DelayedCall(lifeTime, [this] { Destroy(); }).SetTarget(this).handle();
}

void CollisionParticle::OnDispose() {
  life_.Kill();
  Element::OnDispose();
}

KESTRO_TYPE(BangParticle, "Kestro.Application.Entities.BangParticle", Element)
void BangParticle::Reflect(Engine::TypeBuilder<BangParticle>& t) {
  t.tag(Kestro::Managers::IPoolable::tag).field("point", &BangParticle::point).field("lightTime", &BangParticle::lightTime);
}

void BangParticle::OnEnable() {
  Element::OnEnable();
  if (!point) return;
  point->intensity = 0.0f;
  // The tween captures the light itself, not this effect, so the light must exist until the flash
  // ends or OnDispose kills it.
  Engine::Render::Light* light = point;
  // Two flashes at once would both write the intensity, so an older one ends before the new one
  // starts.
  flash_.Kill();
  flash_ = Tweens()
               .Float(3.0f, 0.0f, lightTime, [light](float v) { light->intensity = v; })
               .SetTarget(this)
               .handle();
}

void BangParticle::Awake() {
  Element::Awake();
  systems_ = object().GetComponentsInChildren<Engine::Render::ParticleSystem>(true);
}

void BangParticle::OnCreate() {
  Element::OnCreate();
  Replay(systems_);
  life_.Kill();
  life_ = Tweens().DelayedCall(lifeTime, [this] { Destroy(); }).SetTarget(this).handle();
}

void BangParticle::OnDispose() {
  flash_.Kill();
  life_.Kill();
  Element::OnDispose();
}

KESTRO_TYPE(CharacterMeat, "Kestro.Application.Entities.CharacterMeat", Element)
void CharacterMeat::Reflect(Engine::TypeBuilder<CharacterMeat>& t) { t.tag(Kestro::Managers::IPoolable::tag); }

// The parts are found when the pooled copy is made (a race's deaths then only reuse the list).
void CharacterMeat::Awake() {
  Element::Awake();
  if (meatParts.empty()) meatParts = object().GetComponentsInChildren<RagDollPart>(true);
}

void CharacterMeat::OnCreate() {
  Element::OnCreate();
  // Looks again when Awake found no parts; once the list is filled, it is reused as it is.
  if (meatParts.empty()) meatParts = object().GetComponentsInChildren<RagDollPart>(true);
  Engine::Random& random = world().random();
  for (RagDollPart* part : meatParts) {
    // The part is reset and activated before it is pushed, so the force acts on a part already
    // back in its place.
    part->OnReset();
    part->Activate();
    // The two draws are separate statements because C++ doesn't fix the order in which call
    // arguments are evaluated; inside the call, a seeded run could swap y and z between compilers.
    // Draws of 0.5 and -0.25 give a force of (0, 400, -200).
    const float u = random.Range(-1.0f, 1.0f);
    const float v = random.Range(-1.0f, 1.0f);
    part->SetForce(0.0f, u * 800.0f, v * 800.0f);
  }
  life_.Kill();
  life_ = Tweens().DelayedCall(lifeTime, [this] { Destroy(); }).SetTarget(this).handle();
}

void CharacterMeat::OnDispose() {
  life_.Kill();
  Element::OnDispose();
}

KESTRO_TYPE(Gravestone, "Kestro.Application.Entities.Gravestone", Element)
void Gravestone::Reflect(Engine::TypeBuilder<Gravestone>& t) { t.tag(Kestro::Managers::IPoolable::tag); }

// Expects the stone to be placed already, since its current position is the start of the drop. It
// hops up, falls to the ground, plays the dust on impact, bounces once and rests, with times and
// bounce height growing with the fall. The lifetime counts from here, so the drop is part of it.
void Gravestone::OnCreate() {
  Element::OnCreate();
  if (!landingParticle) landingParticle = GetComponentInChildren<Engine::Render::ParticleSystem>(true);
  Engine::Transform& t = transform();
  const glm::vec3 start = t.position();
  // Without physics or a ground hit the start itself serves as the ground, and the stone hops and
  // lands where it was placed. The ray begins 1 above the start, so ground slightly higher than
  // the stone is found too; it reaches 99 below.
  glm::vec3 g = start;
  if (auto* physics = world().GetSubsystem<Engine::Physics::PhysicsWorld>())
    if (auto hit = physics->Raycast(start + glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), 100.0f,
                                    world().GetMask({groundLayerName}), Engine::Physics::QueryTriggers::Ignore))
      g = hit->point;
  const int angle = world().random().Range(-45, 0);
  t.SetEulerAngles(glm::vec3(0.0f, static_cast<float>(angle), 0.0f));
  // The fall distance including the 3.5 hop. For a start 2 above the ground d is 5.5: the fall
  // takes 0.525 s, the bounce rises 1.1 in 0.21 s and comes down in about 0.16 s.
  const float d = glm::distance(start, g) + 3.5f;
  auto& tweens = Tweens();
  drop_.Kill();
  Engine::Render::ParticleSystem* dust = landingParticle;
  drop_ = tweens.CreateSequence()
              .Append(tweens.MoveLocalBy(t, glm::vec3(0, 3.5f, 0), 0.25f).SetEase(Ease::OutCubic))
              .Append(tweens.Move(t, g, 0.05f * d + 0.25f).SetEase(Ease::InCubic))
              .AppendCallback([dust] {
                if (dust) dust->Play();
              })
              .Append(tweens.Move(t, g + glm::vec3(0, 0.2f * d, 0), 0.02f * d + 0.1f).SetEase(Ease::OutSine))
              .Append(tweens.Move(t, g, 0.015f * d + 0.08f).SetEase(Ease::InSine))
              .SetTarget(this)
              .handle();
  life_.Kill();
  life_ = tweens.DelayedCall(lifeTime, [this] { Destroy(); }).SetTarget(this).handle();
}

void Gravestone::OnDispose() {
  // A drop still running would go on moving the stone after it went back to the pool.
  drop_.Kill();
  life_.Kill();
  Element::OnDispose();
}

}  // namespace Kestro::Application::Entities
