/*
 * Simulates particles in the chosen simulation space and turns them into world-space billboards
 * when drawn. Simulate is the heart: it ages and moves the living particles, then, while playing,
 * emits by rate, by distance and by bursts, all of which go through Emit and EmitOne. Play resets
 * the clock and accumulators only from a stopped state, and Simulate itself ends a non-looping
 * run. Living particles keep moving after emission has stopped, so playing_ and particles_ are
 * separate states.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Geometry.h"

// The numbers must match the enumerators' values, which follow their order in the header.
KESTRO_ENUM(Engine::Render::ParticleShape, "Engine.Render.ParticleShape",
            {{"Sphere", 0}, {"Cone", 1}, {"Box", 2}, {"Mesh", 3}})
KESTRO_ENUM(Engine::Render::SimulationSpace, "Engine.Render.SimulationSpace",
            {{"Local", 0}, {"World", 1}, {"Custom", 2}})

namespace Engine::Render {

KESTRO_TYPE(ParticleBurst, "Engine.Render.ParticleBurst", void)
void ParticleBurst::Reflect(TypeBuilder<ParticleBurst>& t) {
  t.field("time", &ParticleBurst::time)
      .field("count", &ParticleBurst::count)
      .field("cycles", &ParticleBurst::cycles)
      .field("interval", &ParticleBurst::interval);
}

KESTRO_TYPE(ParticleSystem, "Engine.Render.ParticleSystem", RendererBase)
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.field("duration", &ParticleSystem::duration)
      .field("looping", &ParticleSystem::looping)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startRotation", &ParticleSystem::startRotation)
      .field("startColor", &ParticleSystem::startColor)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("simulationSpace", &ParticleSystem::simulationSpace)
      .field("customSimulationSpace", &ParticleSystem::customSimulationSpace)
      .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .field("emissionEnabled", &ParticleSystem::emissionEnabled)
      .field("rateOverTime", &ParticleSystem::rateOverTime)
      .field("rateOverDistance", &ParticleSystem::rateOverDistance)
      .field("bursts", &ParticleSystem::bursts)
      .field("shape", &ParticleSystem::shape)
      .field("radius", &ParticleSystem::radius)
      .field("angle", &ParticleSystem::angle)
      .field("boxSize", &ParticleSystem::boxSize)
      .field("shapeMesh", &ParticleSystem::shapeMesh)
      .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .field("drag", &ParticleSystem::drag);
}

ParticleSystem::ParticleSystem() : mesh_(std::make_unique<Mesh>()) {
  mesh_->name = "particles";
  castShadows = false;
  receiveShadows = false;
}

ParticleSystem::~ParticleSystem() = default;

// Estimates the peak count as rate times longest lifetime plus every burst's particles. The
// defaults give 10 * 1 = 10, plus 1 spare, so room for 11. maxParticles caps it, as Emit stops
// there too.
void ParticleSystem::Awake() {
  const float longest = std::max(startLifetime.x, startLifetime.y);
  float alive = std::max(rateOverTime, 0.0f) * longest;
  for (const auto& b : bursts) alive += static_cast<float>(std::max(b.count, 0) * std::max(b.cycles, 1));
  const int room = std::min(maxParticles, static_cast<int>(std::ceil(alive)) + 1);
  if (room > 0) particles_.reserve(static_cast<std::size_t>(room));
}

// Pooled effects are switched off and on again: each time they come back they play afresh.
void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

// Clears as well, so a system that is enabled again does not show particles from its last run.
void ParticleSystem::OnDisable() { Stop(true); }

// Calling this while already playing changes nothing; to restart a running system, call Stop
// first.
void ParticleSystem::Play() {
  if (!playing_) {
    time_ = 0.0f;
    emitAccumulator_ = 0.0f;
    distanceAccumulator_ = 0.0f;
    hasLastPosition_ = false;
    startBurstsPending_ = true;  // bursts at time 0 go off at the next step, where the emitter is then
  }
  playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// Works whether or not the system is playing. Once maxParticles are alive the rest of the request
// is dropped, not held over.
void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  // The shape lives in the emitter's space; particles live in the simulation space.
  const glm::mat4 emitterToSim = glm::inverse(SimulationToWorld()) * transform().localToWorldMatrix();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne(emitterToSim);
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
  switch (simulationSpace) {
    case SimulationSpace::Local: return transform().localToWorldMatrix();
    case SimulationSpace::Custom:
      // A custom space without a transform behaves like World.
      return customSimulationSpace ? customSimulationSpace->localToWorldMatrix() : glm::mat4(1.0f);
    case SimulationSpace::World: break;
  }
  return glm::mat4(1.0f);
}

void ParticleSystem::EmitOne(const glm::mat4& emitterToSim) {
  Random& random = world().random();
  // The two ends may come in either order. Equal ends draw no random number, so making them differ
  // shifts the random sequence for everything that follows.
  auto range = [&](glm::vec2 r) { return r.x == r.y ? r.x : random.Range(std::min(r.x, r.y), std::max(r.x, r.y)); };
  glm::vec3 position(0.0f), direction(0, 0, 1);
  switch (shape) {
    case ParticleShape::Sphere: {
      // A uniform z with a uniform angle spreads directions evenly over the sphere; picking two
      // angles would crowd the poles. The cube root below does the same for depth, since volume
      // grows with the cube of the radius.
      const float z = random.Range(-1.0f, 1.0f), a = random.Range(0.0f, glm::two_pi<float>());
      const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
      direction = {s * std::cos(a), s * std::sin(a), z};
      position = direction * (radius * std::cbrt(random.Value()));
      break;
    }
    case ParticleShape::Cone: {
      // The square root spreads points evenly over the disc, whose area grows with the square of
      // the radius.
      const float a = random.Range(0.0f, glm::two_pi<float>()), r = radius * std::sqrt(random.Value());
      position = {r * std::cos(a), r * std::sin(a), 0.0f};
      // The tilt grows from the axis to the rim: with radius 0.5 and angle 25, a particle born at
      // r = 0.25 leaves at 12.5 degrees. A zero radius has no rim to measure against, so the
      // spread is random.
      const float spread = radius > 0 ? r / radius : random.Value();
      const float tilt = glm::radians(angle) * spread;
      direction = {std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a), std::cos(tilt)};
      break;
    }
    case ParticleShape::Box:
      position = {random.Range(-0.5f, 0.5f) * boxSize.x, random.Range(-0.5f, 0.5f) * boxSize.y,
                  random.Range(-0.5f, 0.5f) * boxSize.z};
      direction = {0, 0, 1};
      break;
    case ParticleShape::Mesh:
      // Without a usable mesh, particles start at the emitter's origin and leave along +z.
      if (shapeMesh && shapeMesh->vertexCount() > 0) {
        const auto i = static_cast<std::size_t>(random.Range(0, static_cast<int>(shapeMesh->vertexCount())));
        position = shapeMesh->positions[i];
        direction = i < shapeMesh->normals.size() ? shapeMesh->normals[i] : glm::vec3(0, 1, 0);
      }
      break;
  }
  Particle p;
  // The floor keeps the lifetime above zero, because CollectDraws divides by it.
  p.lifetime = std::max(range(startLifetime), 1e-3f);
  p.size = range(startSize);
  p.rotation = range(startRotation);
  p.color = startColor;
  const float speed = range(startSpeed);
  p.position = glm::vec3(emitterToSim * glm::vec4(position, 1.0f));
  // With w = 0 the emitter's translation is left out, but its rotation and scale still apply to
  // the velocity.
  p.velocity = glm::vec3(emitterToSim * glm::vec4(direction * speed, 0.0f));
  particles_.push_back(p);
}

// Fires each burst repeat whose time lies in (from, to]. Leaving `from` out keeps a burst on the
// border of two steps from firing twice.
void ParticleSystem::FireBursts(float from, float to) {
  if (!emissionEnabled) return;
  for (const auto& b : bursts)
    for (int c = 0; c < std::max(b.cycles, 1); ++c) {
      const float t = b.time + static_cast<float>(c) * b.interval;
      if (t > from && t <= to) Emit(b.count);
    }
}

void ParticleSystem::Update() {
  const Time& t = world().time();
  Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Simulate(float dt) {
  // A step of zero is allowed and still fires the bursts waiting since Play.
  if (dt < 0.0f) return;
  // Age and move the living ones first, so a particle born this step starts where it was born.
  const glm::mat4 simToWorld = SimulationToWorld();
  // Gravity points down in the world, so it is turned into simulation space. If that space is
  // scaled by 2, -9.81 becomes -4.905 here and is doubled back when drawn.
  const glm::vec3 gravity =
      glm::vec3(glm::inverse(simToWorld) * glm::vec4(0.0f, -9.81f * gravityModifier, 0.0f, 0.0f));
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    // With drag 2 and a step of 0.1, velocity is multiplied by 0.8. The floor at 0 keeps a long
    // step from reversing it.
    if (drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - drag * dt);
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  if (!playing_) return;
  if (startBurstsPending_) {
    startBurstsPending_ = false;
    // The range starts below zero because FireBursts leaves out its lower end; the regular call
    // below starts at 0 and would miss these.
    FireBursts(-1.0f, 0.0f);
  }
  float before = time_;
  time_ += dt;
  if (emissionEnabled) {
    // Fractions carry over between steps: a rate of 10 at 0.016 s adds 0.16, so the first particle
    // appears on the seventh step.
    emitAccumulator_ += rateOverTime * dt;
    const glm::vec3 here = transform().position();
    // The first step after Play only records the position, so a move made while stopped emits
    // nothing.
    if (hasLastPosition_ && rateOverDistance > 0.0f) distanceAccumulator_ += glm::distance(here, lastEmitterPosition_) * rateOverDistance;
    lastEmitterPosition_ = here;
    hasLastPosition_ = true;
    const int byTime = static_cast<int>(emitAccumulator_);
    const int byDistance = static_cast<int>(distanceAccumulator_);
    emitAccumulator_ -= static_cast<float>(byTime);
    distanceAccumulator_ -= static_cast<float>(byDistance);
    Emit(byTime + byDistance);
  }
  // Bursts, cycle by cycle (a long step may cross the end of a looping cycle).
  while (true) {
    // A duration of zero or less never ends a cycle. Without this test, subtracting it below would
    // loop forever.
    if (time_ < duration || duration <= 0.0f) {
      FireBursts(before, time_);
      break;
    }
    // Finishes the old cycle before wrapping. With duration 1, a step from 0.9 to 1.2 fires (0.9,
    // 1], then the bursts at 0, then (0, 0.2].
    FireBursts(before, duration);
    if (!looping) {
      playing_ = false;
      time_ = duration;
      break;
    }
    time_ -= duration;
    before = -1e-6f;  // bursts at time 0 of the new cycle go off
    FireBursts(before, 0.0f);
    before = 0.0f;
  }
}

void ParticleSystem::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) {
  // Reset comes before the empty check, so the last frame's quads do not linger once every
  // particle has died.
  Geometry::Reset(*mesh_);
  if (particles_.empty()) return;
  const glm::mat4 simToWorld = SimulationToWorld();
  const Transform& ct = camera.transform();
  const glm::vec3 right = ct.right(), up = ct.up();
  for (const auto& p : particles_) {
    // Stays below 1, since Simulate removes particles that reach their lifetime.
    const float life = p.age / p.lifetime;
    const Color c = colorOverLifetime.keys.empty()
                        ? p.color
                        : Color(p.color.ToVec4() * colorOverLifetime.Evaluate(life).ToVec4());
    // With sizeOverLifetime (1, 0), a particle a quarter through its life is drawn at 0.75 of its
    // size.
    const float size = p.size * glm::mix(sizeOverLifetime.x, sizeOverLifetime.y, life);
    Geometry::AddBillboard(*mesh_, glm::vec3(simToWorld * glm::vec4(p.position, 1.0f)), size, p.rotation, c.ToVec4(),
                           right, up);
  }
  mesh_->MarkChanged();
  // The quads are already in world space, hence the identity matrix.
  AddEffectDraws(*mesh_, glm::mat4(1.0f), "Particles", out);
}

}  // namespace Engine::Render
