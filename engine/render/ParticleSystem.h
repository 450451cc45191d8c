#pragma once
// A particle emitter simulated on the CPU every Update (also headless) with world.random(), so a
// seeded run emits the same particles. Emission over time and over distance travelled, bursts,
// sphere/cone/box/mesh shapes, colour and size over life, gravity, and a simulation space (local
// to the emitter, world, or another transform — effects that follow a UI counter use that).
// Drawn as camera-facing quads with its material (by default an additive-free "Particles" one).
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Gradient.h"
#include "engine/render/RendererBase.h"

namespace Engine::Render {

enum class ParticleShape { Sphere, Cone, Box, Mesh };
enum class SimulationSpace { Local, World, Custom };

struct ParticleBurst {
  KESTRO_RECORD(ParticleBurst)
  float time = 0.0f;   // seconds into the cycle
  int count = 10;
  int cycles = 1;
  float interval = 0.01f;
};

struct Particle {
  glm::vec3 position{0.0f};  // in the simulation space
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  float rotation = 0.0f;
  Color color;
};

class ParticleSystem : public RendererBase {
  KESTRO_REFLECTED(ParticleSystem)

 public:
  ParticleSystem();
  ~ParticleSystem() override;

  // ---- main ------------------------------------------------------------------------------
  float duration = 1.0f;
  bool looping = true;
  bool playOnAwake = true;  // plays whenever the component becomes live (pooled objects replay)
  glm::vec2 startLifetime{1.0f, 1.0f};  // random between x and y
  glm::vec2 startSpeed{5.0f, 5.0f};
  glm::vec2 startSize{0.3f, 0.3f};
  glm::vec2 startRotation{0.0f, 0.0f};  // degrees
  Color startColor;
  float gravityModifier = 0.0f;
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  Transform* customSimulationSpace = nullptr;
  bool useUnscaledTime = false;
  // ---- emission ----------------------------------------------------------------------------
  bool emissionEnabled = true;
  float rateOverTime = 10.0f;
  float rateOverDistance = 0.0f;  // per unit the emitter moves (world units)
  std::vector<ParticleBurst> bursts;
  // ---- shape (in the emitter's local space; particles leave along the shape's normal) --------
  ParticleShape shape = ParticleShape::Cone;
  float radius = 0.5f;
  float angle = 25.0f;       // cone half-angle, degrees; the cone opens along +z
  glm::vec3 boxSize{1.0f};
  Mesh* shapeMesh = nullptr; // emits from random vertices along their normals
  // ---- over lifetime -------------------------------------------------------------------------
  Gradient colorOverLifetime;          // multiplies startColor; empty: no change
  glm::vec2 sizeOverLifetime{1.0f, 1.0f};  // multiplier at birth and at death
  float drag = 0.0f;                   // fraction of velocity lost per second

  // ---- control -------------------------------------------------------------------------------
  void Play();
  void Stop(bool clear = false);  // stops emitting; living particles finish unless cleared
  void Clear();
  void Emit(int count);
  void Simulate(float deltaTime);  // what Update does with the frame's delta time
  bool isPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }
  glm::mat4 SimulationToWorld() const;

  // Room for the particles the authored rate and bursts keep alive at once, made when the system
  // is made (pooled effects: at set-up), so that playing during a race does not grow the list.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

 private:
  void EmitOne(const glm::mat4& emitterToSim);
  void FireBursts(float from, float to);

  std::vector<Particle> particles_;
  std::unique_ptr<Mesh> mesh_;
  float time_ = 0.0f;
  float emitAccumulator_ = 0.0f;
  float distanceAccumulator_ = 0.0f;
  glm::vec3 lastEmitterPosition_{0.0f};
  bool hasLastPosition_ = false;
  bool playing_ = false;
  bool startBurstsPending_ = false;
};

}  // namespace Engine::Render

KESTRO_DECLARE_ENUM(Engine::Render::ParticleShape)
KESTRO_DECLARE_ENUM(Engine::Render::SimulationSpace)
