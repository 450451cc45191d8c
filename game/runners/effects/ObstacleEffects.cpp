/*
 * Builds obstacle bursts on PoolableParticle, which replays the particles and times their return;
 * the bang adds a light that fades on each use.
 */
#include "game/runners/effects/ObstacleEffects.h"

#include "engine/render/Light.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/TweenManager.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(CollisionParticle, "Kestro.Application.Entities.CollisionParticle", PoolableParticle)
void CollisionParticle::Reflect(Engine::TypeBuilder<CollisionParticle>&) {}

KESTRO_TYPE(BangParticle, "Kestro.Application.Entities.BangParticle", PoolableParticle)
void BangParticle::Reflect(Engine::TypeBuilder<BangParticle>& t) {
  t.field("point", &BangParticle::point).field("lightTime", &BangParticle::lightTime);
}

void BangParticle::OnCreate() {
  // Runs before the light check, so a bang without a light still plays and still returns to its
  // pool.
  PoolableParticle::OnCreate();
  if (!point) return;
  point->intensity = 0.0f;
  // An older flare would compete with the new one for the same intensity.
  flare_.Kill();
  flare_ = Tweens()
               .Float(3.0f, 0.0f, lightTime, [this](float v) { point->intensity = v; }, this)
               .handle();
}

}  // namespace Kestro::Application::Entities
