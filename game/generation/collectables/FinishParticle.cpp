/*
 * Ties the win event to the obstacle's subscription cycle, and on a win plays the particle system
 * and announces it.
 */
#include "game/generation/collectables/FinishParticle.h"

#include "engine/render/ParticleSystem.h"
#include "game/core/Events.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(FinishParticle, "Kestro.Application.Generation.FinishParticle", Obstacle)
void FinishParticle::Reflect(Engine::TypeBuilder<FinishParticle>& t) { t.field("particles", &FinishParticle::particles); }

void FinishParticle::Subscribe() {
  Obstacle::Subscribe();
  Events::LevelSucceed() += Kestro::Subscriber(this, &FinishParticle::OnLevelSucceed);
}

void FinishParticle::Unsubscribe() {
  // Taken off with the same object and method pair that Subscribe added, before the base class
  // drops its own.
  Events::LevelSucceed() -= Kestro::Subscriber(this, &FinishParticle::OnLevelSucceed);
  Obstacle::Unsubscribe();
}

void FinishParticle::OnLevelSucceed(std::int32_t, std::int32_t) {
  // Without a particle system the announcement below still goes out.
  if (particles) particles->Play();
  Events::FinishParticlesStarted().Call();
}

}  // namespace Kestro::Application::Generation
