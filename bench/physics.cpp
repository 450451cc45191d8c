// Physics queries and the fixed step at the sizes of a race: a track of boxes, obstacles along it,
// three kinematic runners.
#include <benchmark/benchmark.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using Engine::Physics::BoxCollider;
using Engine::Physics::PhysicsWorld;

struct Track {
  Engine::World world;
  PhysicsWorld& physics;
  std::vector<Engine::Object*> runners;
  std::vector<Engine::Object*> obstacles;

  explicit Track(int boxes) : physics(world.AddSubsystem<PhysicsWorld>(world)) {
    world.SetLayerName(8, "Ground");
    world.SetLayerName(9, "Interactable");
    world.SetLayerName(10, "Character");
    Engine::Object& root = world.CreateObject("track");
    for (int i = 0; i < boxes; ++i) {
      Engine::Object& o = world.CreateObject("block", &root.transform());
      o.SetLayer(8);
      o.transform().SetPosition({0, 0, 5.0f * static_cast<float>(i)});
      o.AddComponent<BoxCollider>().size = {10, 1, 4};  // 1 unit gaps between blocks
    }
  }

  void AddObstacles(int count) {
    for (int i = 0; i < count; ++i) {
      Engine::Object& o = world.CreateObject("obstacle");
      o.SetLayer(9);
      o.transform().SetPosition({static_cast<float>(i % 3 - 1) * 3.0f, 1.5f, 4.0f * static_cast<float>(i)});
      auto& box = o.AddComponent<BoxCollider>();
      box.size = {1, 2, 1};
      box.isTrigger = i % 4 == 0;
      obstacles.push_back(&o);
    }
  }

  void AddRunners() {
    for (int i = 0; i < 3; ++i) {
      Engine::Object& o = world.CreateObject("runner");
      o.SetLayer(10);
      o.transform().SetPosition({static_cast<float>(i - 1) * 4.0f, 1.5f, 0});
      o.AddComponent<Engine::Physics::Rigidbody>().isKinematic = true;
      o.AddComponent<BoxCollider>().size = {0.8f, 2, 0.8f};
      runners.push_back(&o);
    }
  }
};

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

void BM_FixedStep50Obstacles3Runners(benchmark::State& state) {
  Track track(200);
  track.AddObstacles(50);
  track.AddRunners();
  float z = 0.0f;
  for (auto _ : state) {
    z += 0.3f;
    if (z > 190.0f) z = 0.0f;
    for (Engine::Object* r : track.runners) {
      glm::vec3 p = r->transform().position();
      r->transform().SetPosition({p.x, p.y, z});
    }
    // Obstacles move (cyclers, tweens): half of them each step.
    for (std::size_t i = 0; i < track.obstacles.size(); i += 2) {
      glm::vec3 p = track.obstacles[i]->transform().position();
      track.obstacles[i]->transform().SetPosition({p.x, 1.5f + 0.01f * z, p.z});
    }
    track.physics.FixedStep(track.world);
  }
  state.counters["contacts"] = static_cast<double>(track.physics.contactCount());
}
BENCHMARK(BM_FixedStep50Obstacles3Runners)->Unit(benchmark::kMicrosecond);

}  // namespace
