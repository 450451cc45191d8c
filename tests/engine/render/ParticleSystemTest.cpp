/*
 * Checks when particles are emitted, where they go and what is drawn of them, by stepping a World
 * frame by frame and reading the living particles. At 60 frames a second, frame counts stand for
 * times: 30 frames are half a second. Most tests start from one shared setup that emits nothing by
 * itself, then switch on just the rate, burst or shape they are about, so the particle count shows
 * that source alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/ParamName.h"

namespace {

using namespace Engine;
using namespace Engine::Render;

// A system that keeps everything it emits (long lives), in a headless world at 60 frames a second.
ParticleSystem& MakeSystem(World& world, const char* name = "fx") {
  // The world owns the component, so the reference is good only as long as the world is. With a
  // rate of 0 and lives of 100 seconds, the count in a short test equals the number emitted.
  auto& ps = world.CreateObject(name).AddComponent<ParticleSystem>();
  ps.startLifetime = {100.0f, 100.0f};
  ps.duration = 10.0f;
  ps.rateOverTime = 0.0f;
  return ps;
}

void RunFrames(World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.Frame();
}

TEST(ParticleEmission, RateOverTimeEmitsThatManyPerSecond) {
  World world;
  auto& ps = MakeSystem(world);
  ps.rateOverTime = 30.0f;
  // 60 frames are one second and give 30 particles; the 30 frames after that add 15.
  RunFrames(world, 60);
  EXPECT_EQ(ps.particleCount(), 30);
  RunFrames(world, 30);
  EXPECT_EQ(ps.particleCount(), 45);
}

TEST(ParticleEmission, BurstsGoOffAtTheirTimesAndAgainEachLoop) {
  World world;
  auto& ps = MakeSystem(world);
  ps.duration = 1.0f;
  ps.looping = true;
  // A burst is its time, count, number of cycles and the interval between them. The second one
  // emits 3 at 0.5 s and 3 more at 0.6 s, so the counts run 5, 8, 11, and then 16 once the loop
  // has restarted.
  ps.bursts = {{0.0f, 5, 1, 0.01f}, {0.5f, 3, 2, 0.1f}};
  RunFrames(world, 2);
  EXPECT_EQ(ps.particleCount(), 5);  // the time-0 burst on the first step
  RunFrames(world, 30);              // t = 0.5
  EXPECT_EQ(ps.particleCount(), 8);
  RunFrames(world, 6);  // t = 0.6: the second cycle of the second burst
  EXPECT_EQ(ps.particleCount(), 11);
  RunFrames(world, 25);  // past t = 1: the loop restarts and the time-0 burst fires again
  EXPECT_EQ(ps.particleCount(), 16);
}

TEST(ParticleEmission, ANonLoopingSystemStopsAfterItsDurationAndDiesOut) {
  World world;
  auto& ps = MakeSystem(world);
  ps.looping = false;
  ps.duration = 0.5f;
  ps.startLifetime = {0.25f, 0.25f};
  ps.rateOverTime = 60.0f;
  // Frame 20 is inside the 30 frames of emission. The last particles live 15 frames more, to about
  // frame 45, so by frame 50 the system must be both stopped and empty.
  RunFrames(world, 20);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_GT(ps.particleCount(), 0);
  RunFrames(world, 30);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleEmission, OverDistanceCountsTheWayTheEmitterMoved) {
  World world;
  auto& ps = MakeSystem(world);
  ps.rateOverDistance = 2.0f;
  // Two frames at rest come first and must add nothing, because the rate over time is 0 and the
  // emitter has not moved.
  RunFrames(world, 2);
  for (int i = 0; i < 10; ++i) {
    ps.transform().Translate({0, 0, 0.5f});
    world.Frame();
  }
  EXPECT_EQ(ps.particleCount(), 10);  // 5 units × 2 per unit
}

// At 60 per second each running frame emits one particle. The count is exactly 10 after Play, so
// the frames spent switched off or stopped are not made up for later. Stop alone keeps the living
// particles, while Stop(true) removes them at once.
TEST(ParticleEmission, EmissionOffStopAndClear) {
  World world;
  auto& ps = MakeSystem(world);
  ps.rateOverTime = 60.0f;
  RunFrames(world, 10);  // a component made outside a frame updates from the first frame
  EXPECT_EQ(ps.particleCount(), 10);
  ps.emissionEnabled = false;
  RunFrames(world, 10);
  EXPECT_EQ(ps.particleCount(), 10);
  ps.emissionEnabled = true;
  ps.Stop();
  RunFrames(world, 10);
  EXPECT_EQ(ps.particleCount(), 10);  // stopped: living ones stay
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Play();
  RunFrames(world, 10);
  EXPECT_EQ(ps.particleCount(), 10);
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleEmission, APooledEffectReplaysEachTimeItIsSwitchedOn) {
  World world;
  auto& ps = MakeSystem(world);
  ps.looping = false;
  ps.bursts = {{0.0f, 4, 1, 0.01f}};
  RunFrames(world, 2);
  EXPECT_EQ(ps.particleCount(), 4);
  // Switching the object off stops the system and clears it at once, with no frame in between, so
  // a reused effect shows nothing left over from its last run.
  ps.object().SetActive(false);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  ps.object().SetActive(true);
  EXPECT_TRUE(ps.isPlaying());
  RunFrames(world, 2);
  EXPECT_EQ(ps.particleCount(), 4);
  // playOnAwake is looked at when the object is switched on, so changing it here affects the next
  // activation.
  ps.playOnAwake = false;
  ps.object().SetActive(false);
  ps.object().SetActive(true);
  RunFrames(world, 2);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleEmission, MaxParticlesCapsTheCount) {
  World world;
  auto& ps = MakeSystem(world);
  ps.maxParticles = 7;
  // The burst asks for 50 and the cap leaves room for 7; the rest are dropped.
  ps.bursts = {{0.0f, 50, 1, 0.01f}};
  RunFrames(world, 3);
  EXPECT_EQ(ps.particleCount(), 7);
}

TEST(ParticleSimulation, SameSeedSameParticles) {
  // Each run builds its own world, so the seed is the only difference between runs. The positions
  // are copied out because the particles go away with that world.
  auto run = [](std::uint32_t seed) {
    World world(seed);
    auto& ps = MakeSystem(world);
    ps.shape = ParticleShape::Sphere;
    ps.startSpeed = {1.0f, 4.0f};
    ps.bursts = {{0.0f, 20, 1, 0.01f}};
    RunFrames(world, 10);
    std::vector<glm::vec3> out;
    for (const auto& p : ps.particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST(ParticleSimulation, WorldSpaceParticlesStayBehindLocalOnesFollow) {
  World world;
  auto& local = MakeSystem(world, "local");
  auto& inWorld = MakeSystem(world, "world");
  inWorld.simulationSpace = SimulationSpace::World;
  for (auto* ps : {&local, &inWorld}) {
    // With no speed and no radius the particle is born exactly at the emitter and stays there in
    // its own space, so any later shift comes from the space it is simulated in.
    ps->startSpeed = {0.0f, 0.0f};
    ps->radius = 0.0f;
    ps->bursts = {{0.0f, 1, 1, 0.01f}};
  }
  RunFrames(world, 2);
  local.transform().SetPosition({10, 0, 0});
  inWorld.transform().SetPosition({10, 0, 0});
  RunFrames(world, 1);
  const auto worldOf = [](const ParticleSystem& ps) {
    return glm::vec3(ps.SimulationToWorld() * glm::vec4(ps.particles().front().position, 1.0f));
  };
  EXPECT_NEAR(worldOf(local).x, 10.0f, 1e-4f);
  EXPECT_NEAR(worldOf(inWorld).x, 0.0f, 1e-4f);
}

TEST(ParticleSimulation, CustomSpaceFollowsThatTransform) {
  World world;
  Object& counter = world.CreateObject("counter");
  auto& ps = MakeSystem(world);
  ps.simulationSpace = SimulationSpace::Custom;
  ps.customSimulationSpace = &counter.transform();
  ps.startSpeed = {0.0f, 0.0f};
  ps.radius = 0.0f;
  ps.bursts = {{0.0f, 1, 1, 0.01f}};
  RunFrames(world, 2);
  counter.transform().SetPosition({0, 5, 0});
  // No frame has run since the counter moved, so the matrix must be taken from the transform as it
  // is now.
  const glm::vec3 p = glm::vec3(ps.SimulationToWorld() * glm::vec4(ps.particles().front().position, 1.0f));
  EXPECT_NEAR(p.y, 5.0f, 1e-4f);
}

TEST(ParticleSimulation, GravityPullsDownAndConeEmitsAlongForward) {
  World world;
  auto& ps = MakeSystem(world);
  ps.shape = ParticleShape::Cone;
  ps.angle = 0.0f;
  ps.radius = 0.0f;
  ps.startSpeed = {2.0f, 2.0f};
  ps.gravityModifier = 1.0f;
  ps.bursts = {{0.0f, 1, 1, 0.01f}};
  // About one second of flight. With angle and radius 0 the particle leaves straight along +z at
  // speed 2, so z is near 2, while gravity alone moves it in y, by roughly -4.9.
  RunFrames(world, 62);
  const Particle& p = ps.particles().front();
  EXPECT_NEAR(p.position.z, 2.0f, 0.05f);
  EXPECT_LT(p.position.y, -4.0f);  // about g t^2 / 2
}

struct ShapeCase {
  ParticleShape shape;
  bool (*inside)(const Particle&);
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
  // The enum value is the index, so the names must keep the order of ParticleShape, and a new
  // shape needs its name here.
  const char* names[] = {"Sphere", "Cone", "Box", "Mesh"};
  *os << names[static_cast<int>(c.shape)];
}

class ParticleShapes : public ::testing::TestWithParam<ShapeCase> {};

// Each shape puts particles where it says and sends them the way it says (unit speed, no time).
TEST_P(ParticleShapes, EmitWithinTheShape) {
  World world(3);
  auto& ps = MakeSystem(world);
  ps.shape = GetParam().shape;
  ps.radius = 2.0f;
  ps.angle = 30.0f;
  ps.boxSize = {2, 4, 6};
  ps.startSpeed = {1.0f, 1.0f};
  // Emit works at once, without a frame, so positions and velocities are those of birth. Since the
  // speed is 1, velocity.z is the cosine of the angle to +z, which the cone case compares with cos
  // 30° = 0.866.
  ps.Emit(300);
  ASSERT_EQ(ps.particleCount(), 300);
  for (const Particle& p : ps.particles()) {
    EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-4f);
    EXPECT_TRUE(GetParam().inside(p)) << p.position.x << "," << p.position.y << "," << p.position.z;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ParticleShapes,
    ::testing::Values(
        ShapeCase{ParticleShape::Sphere, [](const Particle& p) { return glm::length(p.position) <= 2.0f + 1e-4f; }},
        ShapeCase{ParticleShape::Cone,
                  [](const Particle& p) {
                    // On the disc at z = 0, heading within 30° of +z.
                    return std::abs(p.position.z) < 1e-5f && glm::length(p.position) <= 2.0f + 1e-4f &&
                           p.velocity.z >= std::cos(glm::radians(30.0f)) - 1e-4f;
                  }},
        ShapeCase{ParticleShape::Box, [](const Particle& p) {
                    // The box is centred on the emitter, so each limit is half of the size (2, 4,
                    // 6).
                    return std::abs(p.position.x) <= 1.0f && std::abs(p.position.y) <= 2.0f &&
                           std::abs(p.position.z) <= 3.0f;
                  }}),
    Kestro::Testing::PrintedName());

TEST(ParticleSimulation, DrawsOneQuadPerParticle) {
  World world;
  auto& camera = world.CreateObject("camera").AddComponent<Camera>();
  camera.transform().SetPosition({0, 0, -10});
  auto& ps = MakeSystem(world);
  ps.bursts = {{0.0f, 12, 1, 0.01f}};
  RunFrames(world, 2);
  std::vector<DrawItem> items;
  ps.CollectDraws(camera, items);
  ASSERT_EQ(items.size(), 1u);
  // 12 particles with 4 corners each make 48 vertices, all in a single draw item.
  EXPECT_EQ(items[0].mesh->vertexCount(), 48u);
  EXPECT_TRUE(items[0].material->transparent());
}

}  // namespace
