/*
 * Runs two kinds of timer built as tween sequences: an endless one that makes an enabled cannon
 * fire, and one for each ball that shrinks it and then destroys it. Their callbacks hold a raw
 * this, so each owner keeps a handle and kills its timer when it is disabled or disposed.
 */
#include "game/generation/obstacles/Cannon.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/TweenManager.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/Events.h"
#include "game/runners/effects/Effects.h"

namespace Kestro::Application::Generation {

using Kestro::Managers::PoolsManager;

KESTRO_TYPE(Cannon, "Kestro.Application.Generation.Cannon", Kestro::Entities::Node)
void Cannon::Reflect(Engine::TypeBuilder<Cannon>&) {}

void Cannon::OnEnable() {
  Node::OnEnable();
  // Ends a rhythm that may still be running, so the cannon does not fire in two at once.
  rhythm.Kill();
  auto& s = Tweens().CreateSequence();
  // The interval comes first, so shots fall 3, 6 and 9 s after enabling, not at once.
  s.AppendInterval(fireInterval).AppendCallback([this] { Fire(); }).SetLoops(-1).SetTarget(this);
  rhythm = s.handle();
}

void Cannon::OnDisable() {
  rhythm.Kill();
  Node::OnDisable();
}

void Cannon::Fire() {
  const glm::vec3 at = transform().position() + muzzleOffset();
  PoolsManager::CreateElement<CannonBall>([&at](CannonBall& ball) { ball.transform().SetPosition(at); });
  PoolsManager::CreateElement<Entities::BangParticle>([&at](Entities::BangParticle& bang) {
    bang.transform().SetPosition(at);
    bang.transform().SetEulerAngles({-60.0f, 0.0f, 0.0f});
  });
  Events::CannonFired().Call(this);
}

KESTRO_TYPE(CannonBall, "Kestro.Application.Generation.CannonBall", Obstacle)
void CannonBall::Reflect(Engine::TypeBuilder<CannonBall>&) {}

void CannonBall::OnCreate() {
  Obstacle::OnCreate();
  // The last life ended with the ball shrunk to 0.
  transform().SetLocalScale(glm::vec3(1.0f));
  // Must come before SetForce, or speed from the last flight would add to the new throw.
  ResetVelocity();
  Engine::Random& random = world().random();
  const float a = random.Range(0.9f, 1.1f);
  const float b = random.Range(0.9f, 1.1f);
  // Two separate draws: 450000 to 550000 upwards and 1080000 to 1320000 towards the runners.
  SetForce(0.0f, a * 500000.0f, b * -1200000.0f);
  SetTorque(-100000.0f, 0.0f, 0.0f);
  life.Kill();
  auto& tweens = Tweens();
  auto& s = tweens.CreateSequence();
  s.AppendInterval(lifeTime)
      .Append(tweens.Scale(transform(), 0.0f, shrinkTime))
      .AppendCallback([this] { Destroy(); })
      .SetTarget(this);
  life = s.handle();
}

void CannonBall::OnDispose() {
  // If the ball is disposed of early, its pending Destroy must not strike its next use.
  life.Kill();
  Obstacle::OnDispose();
}

}  // namespace Kestro::Application::Generation
