/*
 * Turns moments in an obstacle's motion into events that carry the obstacle itself. SawSliding
 * raises them from its pool callbacks, while the big saw, guillotine, hammer and spikes expose
 * methods by name through Reflect for authored motion to call. The bomb works by contact instead:
 * it gives feedback, leaves a bang and goes back to its pool.
 */
#include "game/generation/obstacles/AnimatedObstacles.h"

#include "engine/core/Transform.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/Events.h"
#include "game/runners/effects/Effects.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(Bomb, "Kestro.Application.Generation.Bomb", Obstacle)
void Bomb::Reflect(Engine::TypeBuilder<Bomb>&) {}

// The race runs towards +z, so a negative z throws the runner back, wherever the contact was.
glm::vec3 Bomb::GetPushVector(const glm::vec3&) { return {0.0f, 0.0f, -0.7f}; }

void Bomb::OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision*) {
  Feedback(other);
  const glm::vec3 at = transform().position();
  // The lambda holds a reference to a local, so it may be used only while this method runs.
  Kestro::Managers::PoolsManager::CreateElement<Entities::BangParticle>([&at](Entities::BangParticle& bang) {
    bang.transform().SetPosition(at);
    bang.transform().SetEulerAngles(glm::vec3(0.0f));
  });
  // Comes last, since the bomb's position and state are needed up to here.
  Destroy();
}

KESTRO_TYPE(InvisibleWallBouncer, "Kestro.Application.Generation.InvisibleWallBouncer", Obstacle)
void InvisibleWallBouncer::Reflect(Engine::TypeBuilder<InvisibleWallBouncer>&) {}
glm::vec3 InvisibleWallBouncer::GetPushVector(const glm::vec3&) { return {0.0f, 0.0f, -0.7f}; }

KESTRO_TYPE(SawSliding, "Kestro.Application.Generation.SawSliding", Obstacle)
void SawSliding::Reflect(Engine::TypeBuilder<SawSliding>&) {}
void SawSliding::OnCreate() {
  Obstacle::OnCreate();
  // This saw reflects no callback, so leaving the pool counts as showing, with a fixed time where
  // SawBig passes on the one it is given.
  Events::SawShown().Call(this, 0.1f);
}
void SawSliding::OnDispose() {
  Obstacle::OnDispose();
  // Answers the SawShown of OnCreate, so a listener can drop its pointer before the saw is used
  // again.
  Events::SawDestroyed().Call(this);
}

KESTRO_TYPE(SawBig, "Kestro.Application.Generation.SawBig", Obstacle)
void SawBig::Reflect(Engine::TypeBuilder<SawBig>& t) {
  // Reflection exposes the quoted names, so changing one breaks data that refers to it although
  // the code still compiles.
  t.method("OnSawStartShowing", &SawBig::OnSawStartShowing).method("OnSawStartHiding", &SawBig::OnSawStartHiding);
}
void SawBig::OnSawStartShowing(float animationTime) { Events::SawShown().Call(this, animationTime); }
void SawBig::OnSawStartHiding(float animationTime) { Events::SawHidden().Call(this, animationTime); }

KESTRO_TYPE(Guillotine, "Kestro.Application.Generation.Guillotine", Obstacle)
void Guillotine::Reflect(Engine::TypeBuilder<Guillotine>& t) { t.method("OnGuillotineFallen", &Guillotine::OnGuillotineFallen); }
void Guillotine::OnGuillotineFallen() { Events::GuillotineFallen().Call(this); }

KESTRO_TYPE(PendulumHammer1, "Kestro.Application.Generation.PendulumHammer1", Obstacle)
void PendulumHammer1::Reflect(Engine::TypeBuilder<PendulumHammer1>& t) { t.method("OnHammerFallen", &PendulumHammer1::OnHammerFallen); }
// Shares the guillotine's event; a listener that must tell the two apart has to look at the
// sender.
void PendulumHammer1::OnHammerFallen() { Events::GuillotineFallen().Call(this); }

KESTRO_TYPE(SpikesMoving, "Kestro.Application.Generation.SpikesMoving", Obstacle)
void SpikesMoving::Reflect(Engine::TypeBuilder<SpikesMoving>& t) {
  t.method("OnSpikeShown", &SpikesMoving::OnSpikeShown).method("OnSpikeHidden", &SpikesMoving::OnSpikeHidden);
}
void SpikesMoving::OnSpikeShown() { Events::SpikeShown().Call(this); }
void SpikesMoving::OnSpikeHidden() { Events::SpikeHidden().Call(this); }

}  // namespace Kestro::Application::Generation
