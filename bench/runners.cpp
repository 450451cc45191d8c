// The race's runners: one headless frame of three runners with their poles on a track of 60
// static pieces and 20 obstacles (physics, ground probes, movement, poles, the race order), next
// to a bare physics frame of the same bodies; a state transition; a vault's start. Each reports
// heap allocations per iteration.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/Boot.h"
#include "game/flow/StatesManager.h"
#include "game/generation/GenerationManager.h"
#include "game/generation/world/LevelsManager.h"
#include "game/generation/obstacles/Obstacles.h"
#include "game/rewards/CounterManager.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"
#include "game/runners/StateMachine.h"
#include "game/runners/pole/StickSpawner.h"

namespace {

using namespace Kestro::Application;

constexpr int kPieces = 60;
constexpr int kObstacles = 20;
constexpr float kPieceLength = 7.6f;

// The booted game at its menu, on an ordinary level, with the bench's track and three runners.
struct RaceBench {
  Kestro::Runtime runtime;
  std::vector<Entities::Player*> runners;

  RaceBench() {
    BootOptions options;
    options.assets = std::string(KESTRO_SOURCE_DIR) + "/assets";
    Prepare(runtime, options);
    Kestro::Managers::StorageManager::SetInt(Managers::CounterManager::levelKey, 1);
    Boot(runtime, options);
    for (int i = 0; i < 400 && Managers::StatesManager::currentState() != Managers::StatesManager::State::Menu; ++i)
      world().Frame();
    // The bench's own track replaces the level's generated one.
    Managers::GenerationManager::SetEnabled(false);
    Managers::LevelsManager::SetLevelLength(1e9f);  // no finish: the runners keep running
    for (int i = 0; i < kPieces; ++i) {
      Engine::Object& o = Box("piece", "Ground", {0, -0.5f, kPieceLength * (static_cast<float>(i) + 0.5f)}, {14, 1, kPieceLength});
      (void)o;
    }
    // Obstacles beside the lanes: on the track and in the physics, out of the runners' way.
    for (int i = 0; i < kObstacles; ++i) {
      Engine::Object& o = Box("obstacle", "Interactable", {(i % 2) ? 9.0f : -9.0f, 1.0f, 20.0f * static_cast<float>(i)}, {1, 2, 1});
      o.AddComponent<Generation::Obstacle>();
    }
    runners.push_back(Managers::PlayerManager::GetCurrentPlayer());
    for (float x : {-4.0f, 0.0f}) {
      auto& rival = Kestro::Managers::PoolsManager::CreateElement<Entities::Player>();
      rival.transform().SetPosition({x, 0, 0});
      rival.SetState<Entities::Character::Idle>();
      runners.push_back(&rival);
    }
    Managers::StatesManager::ChangeState(Managers::StatesManager::State::Game);
    for (int i = 0; i < 120; ++i) world().Frame();
  }

  Engine::World& world() { return runtime.world(); }

  Engine::Object& Box(const char* name, const char* layer, glm::vec3 at, glm::vec3 size) {
    Engine::Object& o = world().CreateObject(name);
    o.SetLayer(world().NameToLayer(layer));
    o.transform().SetPosition(at);
    o.AddComponent<Engine::Physics::BoxCollider>().SetSize(size);
    return o;
  }

  // Back to the start of the track before the runners run off its end (the state stays Run).
  void KeepOnTrack() {
    if (runners.front()->transform().position().z < kPieceLength * (kPieces - 10)) return;
    for (Entities::Player* r : runners) {
      glm::vec3 p = r->transform().position();
      p.z = 10.0f;
      r->transform().SetPosition(p);
    }
  }
};

void BM_RaceFrameThreeRunners(benchmark::State& state) {
  RaceBench race;
  Engine::World& world = race.world();
  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    race.KeepOnTrack();
    state.ResumeTiming();
    const long before = KestroBench::AllocationCount();
    world.Frame();
    allocations += KestroBench::AllocationCount() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  int running = 0;
  for (auto* r : race.runners) running += r->IsIn<Entities::Character::Run>() ? 1 : 0;
  state.counters["running"] = running;
  state.counters["contacts"] = static_cast<double>(world.GetSubsystem<Engine::Physics::PhysicsWorld>()->contactCount());
}
// Five repetitions: the aggregates report the median frame.
BENCHMARK(BM_RaceFrameThreeRunners)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same bodies in a world of nothing but physics: the 80 static boxes, three kinematic runner
// capsules moved every frame, and three poles of three jointed bodies each.
void BM_BarePhysicsFrameSameBodies(benchmark::State& state) {
  Engine::World world;
  auto& physics = world.AddSubsystem<Engine::Physics::PhysicsWorld>(world);
  // The game's layers and the pairs it never lets touch (Settings/physics.yaml).
  constexpr int ground = 8, interactable = 9, character = 10, stick = 11;
  physics.SetLayerCollision(character, character, false);
  physics.SetLayerCollision(character, ground, false);
  physics.SetLayerCollision(character, stick, false);
  physics.SetLayerCollision(stick, stick, false);
  for (int i = 0; i < kPieces; ++i) {
    Engine::Object& o = world.CreateObject("piece");
    o.SetLayer(ground);
    o.transform().SetPosition({0, -0.5f, kPieceLength * (static_cast<float>(i) + 0.5f)});
    o.AddComponent<Engine::Physics::BoxCollider>().SetSize({14, 1, kPieceLength});
  }
  for (int i = 0; i < kObstacles; ++i) {
    Engine::Object& o = world.CreateObject("obstacle");
    o.SetLayer(interactable);
    o.transform().SetPosition({(i % 2) ? 9.0f : -9.0f, 1.0f, 20.0f * static_cast<float>(i)});
    o.AddComponent<Engine::Physics::BoxCollider>().SetSize({1, 2, 1});
  }
  std::vector<Engine::Object*> runners;
  for (float x : {-4.0f, 0.0f, 4.0f}) {
    Engine::Object& r = world.CreateObject("runner");
    r.SetLayer(character);
    r.transform().SetPosition({x, 0, 10});
    r.AddComponent<Engine::Physics::Rigidbody>().isKinematic = true;
    r.AddComponent<Engine::Physics::CapsuleCollider>();
    runners.push_back(&r);  // the runner and its pole's start move together
    Engine::Physics::Rigidbody* previous = nullptr;
    for (int p = 0; p < 3; ++p) {
      Engine::Object& part = world.CreateObject("part");
      part.SetLayer(stick);
      part.transform().SetPosition({x, 1.3f - 0.15f * p, 10.4f + 1.7f * p});
      auto& body = part.AddComponent<Engine::Physics::Rigidbody>();
      body.isKinematic = p == 0;  // held at the hands, as a carried pole's start is
      auto& shape = part.AddComponent<Engine::Physics::CapsuleCollider>();
      shape.SetRadius(0.08f);
      shape.SetHeight(1.0f);
      shape.SetDirection(2);  // along the pole
      if (p == 0) runners.push_back(&part);
      if (previous) {
        auto& joint = part.AddComponent<Engine::Physics::Joint>();
        joint.connectedBody = previous;
        joint.connectedAnchor = {0, -0.15f, 1.7f};
        joint.spring = 1500.0f;
      }
      previous = &body;
    }
  }
  for (int i = 0; i < 120; ++i) world.Frame();
  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    for (Engine::Object* r : runners) {
      glm::vec3 p = r->transform().position();
      p.z = p.z > 400.0f ? 10.0f : p.z + 0.22f;
      r->transform().SetPosition(p);
    }
    const long before = KestroBench::AllocationCount();
    world.Frame();
    allocations += KestroBench::AllocationCount() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["contacts"] = static_cast<double>(physics.contactCount());
}
BENCHMARK(BM_BarePhysicsFrameSameBodies)->Unit(benchmark::kMicrosecond);

// A transition between two states of a runner's machine.
class Toggle : public Entities::StateMachine {
 public:
  class On;
  class Off;
  long entered = 0;
};
class Toggle::On : public Entities::StateOf<Toggle> {
  KESTRO_ENTITY_STATE("Bench.Toggle.On")
 public:
  void OnEnter(State*) override { ++host->entered; }
};
class Toggle::Off : public Entities::StateOf<Toggle> {
  KESTRO_ENTITY_STATE("Bench.Toggle.Off")
};

void BM_StateTransition(benchmark::State& state) {
  Engine::World world;
  auto& m = world.CreateObject("runner").AddComponent<Toggle>();
  m.WriteStates({Entities::StateMachine::Class<Toggle::On>(), Entities::StateMachine::Class<Toggle::Off>()});
  m.SetState<Toggle::Off>();
  long allocations = 0;
  long transitions = 0;
  for (auto _ : state) {
    const long before = KestroBench::AllocationCount();
    m.SwitchState<Toggle::On>();
    m.SwitchState<Toggle::Off>();
    allocations += KestroBench::AllocationCount() - before;
    transitions += 2;
  }
  state.counters["allocs/transition"] = static_cast<double>(allocations) / static_cast<double>(transitions);
}
BENCHMARK(BM_StateTransition);

// A vault's start on a running runner: the plant, the pole's bend, swing and squeeze tweens, the
// automatic end's timer and the events; then back to Run for the next iteration.
void BM_VaultStart(benchmark::State& state) {
  RaceBench race;
  Entities::Player& player = *race.runners.front();
  long allocations = 0;
  long vaults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    race.KeepOnTrack();
    if (!player.haveStick()) player.stickSpawner->SpawnStick(true);
    player.SwitchState<Entities::Character::Run>();
    race.world().Frame();
    state.ResumeTiming();
    const long before = KestroBench::AllocationCount();
    player.SwitchState<Entities::Character::Vault>();
    allocations += KestroBench::AllocationCount() - before;
    ++vaults;
  }
  state.counters["allocs/vault"] = static_cast<double>(allocations) / static_cast<double>(vaults);
}
BENCHMARK(BM_VaultStart)->Unit(benchmark::kMicrosecond);

}  // namespace
