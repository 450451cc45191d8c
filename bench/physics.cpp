// Physics queries and the fixed step at the sizes of a race: a track of boxes, obstacles along it,
// three kinematic runners; and the step next to bare Bullet doing the same step with the same
// shapes (BareBulletTrack), whose ratio is what the engine's bookkeeping costs.
#include <benchmark/benchmark.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "bench/BareBulletTrack.h"
#include "bench/PhysicsTrack.h"
#include "bench/SideBySide.h"

namespace {

using Bench::Track;

void BM_Raycast1000AgainstTrack(benchmark::State& state) {
  Track track(200);
  const int ground = track.world.GetMask({"Ground"});
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const float z = static_cast<float>(i) * 0.999f;
      auto hit = track.physics.Raycast({0, 5, z}, {0, -1, 0}, 9.0f, ground);
      hits += hit ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Raycast1000AgainstTrack)->Unit(benchmark::kMicrosecond);

void BM_BoxSweep100(benchmark::State& state) {
  Track track(200);
  track.AddObstacles(50);
  const int mask = track.world.GetMask({"Ground", "Interactable"});
  std::size_t hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      const glm::vec3 from{0, 1.5f, static_cast<float>(i) * 2.0f};
      hits += track.physics.BoxCastAll(from, {0.5f, 0.8f, 0.5f}, {0, 0, 1}, glm::quat(1, 0, 0, 0), 7.0f, mask).size();
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_BoxSweep100)->Unit(benchmark::kMicrosecond);

float NextZ(float z) { return z + 0.3f > 190.0f ? 0.0f : z + 0.3f; }

void BM_FixedStep50Obstacles3Runners(benchmark::State& state) {
  Track track(200);
  track.AddObstacles(50);
  track.AddRunners();
  float z = 0.0f;
  for (auto _ : state) {
    z = NextZ(z);
    track.Step(z);
  }
  state.counters["contacts"] = static_cast<double>(track.physics.contactCount());
}
BENCHMARK(BM_FixedStep50Obstacles3Runners)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep50Obstacles3Runners(benchmark::State& state) {
  Bench::BareBulletTrack bare(200, 50);
  float z = 0.0f;
  for (auto _ : state) {
    z = NextZ(z);
    bare.Step(z, 0.02f);
  }
  state.counters["contacts"] = static_cast<double>(bare.contactCount());
}
BENCHMARK(BM_BareBulletStep50Obstacles3Runners)->Unit(benchmark::kMicrosecond);

// The engine's step and the bare one in turns over the same run; "ratio" is engine / bare.
void StepSideBySideWithBare(benchmark::State& state, bool bareStaticsRest) {
  Track track(200);
  track.AddObstacles(50);
  track.AddRunners();
  Bench::BareBulletTrack bare(200, 50, bareStaticsRest);
  const float dt = track.world.time().fixedDeltaTime;
  Bench::SideBySide timings;
  float z = 0.0f;
  for (auto _ : state) {
    z = NextZ(z);
    timings.Round([&] { track.Step(z); }, [&] { bare.Step(z, dt); });
  }
  timings.Report(state, "engine", "bare");
  state.counters["contacts"] = static_cast<double>(track.physics.contactCount());
  state.counters["bareContacts"] = static_cast<double>(bare.contactCount());
}

void BM_FixedStepVsBareBullet(benchmark::State& state) { StepSideBySideWithBare(state, false); }
BENCHMARK(BM_FixedStepVsBareBullet)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The same, against a bare program whose static objects rest in Bullet as the engine's do: what is
// left is the engine's own bookkeeping (sync, contact dispatch).
void BM_FixedStepVsBareBulletRestingStatics(benchmark::State& state) { StepSideBySideWithBare(state, true); }
BENCHMARK(BM_FixedStepVsBareBulletRestingStatics)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// What switched-off colliders cost each step: their bodies are kept aside, out of the Bullet world
// (Bullet walks every object in its world each step, and pieces piled up in a pool crowd its
// broadphase), so they should cost nothing. The track with 100 pooled pieces off beside it,
// against the same track without them; "ratio" is with / without.
void BM_FixedStepWith100PiecesOff(benchmark::State& state) {
  Track with(200);
  with.AddObstacles(50);
  with.AddRunners();
  for (int i = 0; i < 100; ++i) {
    Engine::Object& o = with.world.CreateObject("piece");
    o.SetLayer(8);
    o.transform().SetPosition({20, -0.5f, 7.6f * static_cast<float>(i)});
    auto& box = o.AddComponent<Engine::Physics::BoxCollider>();
    box.SetSize({14, 1, 7.6f});
    with.physics.FixedStep(with.world);
    box.SetEnabled(false);
  }
  Track without(200);
  without.AddObstacles(50);
  without.AddRunners();
  Bench::SideBySide timings;
  float z = 0.0f;
  for (auto _ : state) {
    z = NextZ(z);
    timings.Round([&] { with.Step(z); }, [&] { without.Step(z); });
  }
  timings.Report(state, "withPiecesOff", "without");
}
BENCHMARK(BM_FixedStepWith100PiecesOff)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
