/*
 * Drives effects that reward speed and precision, plus one for touched obstacles. Wind and the
 * perfect bursts keep their particle systems and shape what is seen by tweening emission rates: an
 * event starts a tween, and a reset kills it and sets the rate to zero. The jelly effect has no
 * tween; it hooks into its obstacle's interaction list and plays on each call.
 */
#include "game/runners/effects/SpeedEffects.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"
#include "framework/core/Events.h"
#include "framework/scene/TweensManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/generation/obstacles/Obstacles.h"
#include "game/runners/Player.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(WindParticle, "Kestro.Application.Entities.WindParticle", Kestro::Entities::Node)
void WindParticle::Reflect(Engine::TypeBuilder<WindParticle>&) {}
KESTRO_TYPE(PerfectParticle, "Kestro.Application.Entities.PerfectParticle", Kestro::Entities::Node)
void PerfectParticle::Reflect(Engine::TypeBuilder<PerfectParticle>&) {}
KESTRO_TYPE(PerfectParticleContainer, "Kestro.Application.Entities.PerfectParticleContainer", Kestro::Entities::Node)
void PerfectParticleContainer::Reflect(Engine::TypeBuilder<PerfectParticleContainer>&) {}
KESTRO_TYPE(JellyParticle, "Kestro.Application.Entities.JellyParticle", Kestro::Entities::Node)
void JellyParticle::Reflect(Engine::TypeBuilder<JellyParticle>&) {}

namespace {
Engine::Tweening::TweenManager& TweensOf(Engine::World& world) { return Kestro::Managers::TweensManager::Library(world); }
}  // namespace

// ---- wind ----------------------------------------------------------------------------------------------------

void WindParticle::Awake() {
  Node::Awake();
  particles = GetComponentInChildren<Engine::Render::ParticleSystem>(true);
  // Starts with a rate of zero, so no wind shows before the first boost.
  OnReset();
}

void WindParticle::Subscribe() {
  Node::Subscribe();
  Kestro::Events::Reset() += Subscriber(this, &WindParticle::OnReset);
  Events::CharacterBoosted() += Subscriber(this, &WindParticle::OnCharacterBoosted);
}

void WindParticle::Unsubscribe() {
  Kestro::Events::Reset() -= Subscriber(this, &WindParticle::OnReset);
  Events::CharacterBoosted() -= Subscriber(this, &WindParticle::OnCharacterBoosted);
  Node::Unsubscribe();
}

float WindParticle::GetRate() const { return particles ? particles->rateOverTime : 0.0f; }

void WindParticle::SetRate(float rate) {
  if (particles) particles->rateOverTime = rate;
}

void WindParticle::OnReset() {
  // The gust ends before the rate is zeroed; otherwise its next step would raise the rate again.
  gust_.Kill();
  if (!particles) return;
  particles->Clear();
  SetRate(0.0f);
}

void WindParticle::OnCharacterBoosted(Character* character) {
  // The event also reports other runners, and a null character fails the cast too.
  if (!dynamic_cast<Player*>(character) || !particles) return;
  if (!particles->isPlaying()) particles->Play();
  auto& tweens = TweensOf(world());
  // A new boost replaces the gust in progress. The rate restarts at 0, peaks after 0.1 s and is
  // back at 0 after 1.6 s, so a second boost 1 s after the first makes the wind last 2.6 s in
  // total.
  gust_.Kill();
  auto set = [this](float v) { SetRate(v); };
  gust_ = tweens.CreateSequence()
              .Append(tweens.Float(0.0f, peakRate, 0.1f, set))
              .Append(tweens.Float(peakRate, 0.0f, 1.5f, set))
              .SetTarget(this)
              .handle();
}

// ---- perfect bursts ------------------------------------------------------------------------------------------

void PerfectParticle::Awake() {
  Node::Awake();
  myParticles = object().GetComponentsInChildren<Engine::Render::ParticleSystem>(true);
  // The two lists run parallel to myParticles by index, so they are emptied before being refilled.
  particleDefaultDistanceEmissionRate.clear();
  particleDefaultTimeEmissionRate.clear();
  for (auto* p : myParticles) {
    particleDefaultDistanceEmissionRate.push_back(p->rateOverDistance);
    particleDefaultTimeEmissionRate.push_back(p->rateOverTime);
  }
}

void PerfectParticle::SetEmissionMultiplier(float multiplier) {
  multiplier_ = multiplier;
  for (std::size_t i = 0; i < myParticles.size(); ++i) {
    // Scales the rates saved in Awake, not the current ones, so calls don't compound and zero can
    // be undone: a default of 20 gives 10 at 0.5, 0 at 0 and 20 again at 1.
    myParticles[i]->rateOverDistance = particleDefaultDistanceEmissionRate[i] * multiplier;
    myParticles[i]->rateOverTime = particleDefaultTimeEmissionRate[i] * multiplier;
  }
}

void PerfectParticle::PlayParticle() {
  ++playCount_;
  for (auto* p : myParticles) p->Play();
}

void PerfectParticleContainer::Collect() {
  // The first search that finds bursts is final, and children added afterwards are not picked up.
  // The handlers call this too, because an event may arrive before Start.
  if (!particleSystems.empty()) return;
  for (PerfectParticle* p : object().GetComponentsInChildren<PerfectParticle>(true))
    if (&p->object() != &object()) particleSystems.push_back(p);
}

void PerfectParticleContainer::Start() {
  Node::Start();
  Collect();
  OnReset();
}

void PerfectParticleContainer::Subscribe() {
  Node::Subscribe();
  Events::PlayerPerfectSeriesChanged() += Subscriber(this, &PerfectParticleContainer::OnPlayerPerfectSeriesChanged);
  Kestro::Events::Reset() += Subscriber(this, &PerfectParticleContainer::OnReset);
}

void PerfectParticleContainer::Unsubscribe() {
  Events::PlayerPerfectSeriesChanged() -= Subscriber(this, &PerfectParticleContainer::OnPlayerPerfectSeriesChanged);
  Kestro::Events::Reset() -= Subscriber(this, &PerfectParticleContainer::OnReset);
  Node::Unsubscribe();
}

void PerfectParticleContainer::OnReset() {
  Collect();
  currentEmmisionMultiplier = 0.0f;
  for (PerfectParticle* p : particleSystems) {
    p->fade.Kill();
    p->SetEmissionMultiplier(0.0f);
  }
}

void PerfectParticleContainer::OnPlayerPerfectSeriesChanged(std::int32_t count) {
  Collect();
  // The check for an empty list also protects the random index below, which would have no valid
  // value.
  if (count <= 0 || particleSystems.empty()) return;
  // Relies on the integer Range leaving out its upper end: three bursts give 0, 1 or 2.
  PerfectParticle* burst =
      particleSystems[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(particleSystems.size())))];
  burst->PlayParticle();
  // The fade belongs to the burst, not the container, so different bursts can fade side by side
  // while a repeated one starts over at full rate.
  burst->fade.Kill();
  burst->fade = TweensOf(world())
                    .Float(1.0f, 0.0f, Managers::SettingsManager::application().perfectParticleTime,
                           [burst](float v) { burst->SetEmissionMultiplier(v); })
                    .SetTarget(burst)
                    .handle();
}

// ---- jelly -------------------------------------------------------------------------------------------------------

void JellyParticle::Awake() {
  Node::Awake();
  // Without an obstacle above it the effect stays idle, since nothing would trigger it.
  owner = GetComponentInParent<Generation::Obstacle>();
  myParticle = GetComponent<Engine::Render::ParticleSystem>();
  if (!owner) return;
  if (myParticle)
    if (auto* meshRenderer = owner->GetComponentInChildren<Engine::Render::MeshRenderer>(true)) {
      // Particles take the shape of the first mesh found in the obstacle. It is read once here, so
      // a later mesh change is not followed; without a renderer the system keeps its own shape.
      myParticle->shape = Engine::Render::ParticleShape::Mesh;
      myParticle->shapeMesh = meshRenderer->mesh;
    }
  // The entry holds a raw pointer to this effect and is not removed here, so the effect must live
  // as long as the obstacle can call it.
  owner->interaction.push_back([this](Engine::Physics::Collider*) {
    ++playCount_;
    if (myParticle) myParticle->Play();
  });
}

}  // namespace Kestro::Application::Entities
