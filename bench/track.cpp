// The track on the booted game. Laying one block of 20 elements and cleaning it again once the
// pools and lists have grown: time and allocations per block (meant to be 0). And a whole level
// run headless with no runners' input, generation and cleaning only: a stand-in runner moves
// along the level at a race pace while the game's frames run; frames per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/World.h"
#include "framework/core/Runtime.h"
#include "game/Boot.h"
#include "game/flow/StatesManager.h"
#include "game/generation/GenerationManager.h"
#include "game/generation/RaceView.h"
#include "game/generation/controllers/Controller.h"
#include "game/generation/generators/Generators.h"
#include "game/generation/world/LevelsManager.h"
#include "game/rewards/CounterManager.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/storage/StorageManager.h"

namespace benchtrack {

using namespace Kestro::Application;

class Runner final : public Generation::RaceSource {
 public:
  bool HasRunners() const override { return true; }
  float LeadingRunnerZ() const override { return z; }
  float LastRunnerZ() const override { return z; }
  bool HasPlayer() const override { return false; }  // the level never ends: generation only
  float PlayerZ() const override { return z; }
  std::int32_t PlayerPlace() const override { return 1; }
  float z = 0.0f;
};

// The game booted to its menu on the shipped assets, on level `level`.
struct BootedGame {
  explicit BootedGame(int level) {
    options.assets = std::string(KESTRO_SOURCE_DIR) + "/assets";
    Prepare(runtime, options);
    Kestro::Managers::StorageManager::SetInt(Managers::CounterManager::levelKey, level);
    Boot(runtime, options);
    for (int i = 0; i < 1000 && Managers::StatesManager::currentState() != Managers::StatesManager::State::Menu; ++i)
      runtime.world().Frame();
    Generation::RaceView::SetSource(&runner);
  }
  BootOptions options;
  Kestro::Runtime runtime;
  Runner runner;
};

// One block of 20 track slabs, laid at the origin by a controller of its own.
class OneBlock : public Generation::Controller {
 public:
  OneBlock() {
    block.settings.length = 200;
    for (int i = 0; i < 20; ++i) {
      Generation::StaticGenerationElementData e;
      e.transformInfo.position = {0.0f, 0.0f, 10.0f * static_cast<float>(i)};
      e.transformInfo.layer = 8;
      e.collidersInfo.isEnabled = true;
      e.collidersInfo.center = {0.0f, -0.5f, 5.0f};
      e.collidersInfo.size = {13.0f, 1.0f, 10.0f};
      e.shadowsInfo.shadowCastingMode = Generation::ShadowCastingMode::On;
      e.meshName = "slab10_loc_0";
      block.staticGenerationElementsData.push_back(e);
    }
    auto g = std::make_unique<Generation::CollidableStaticGenerator>(*this);
    generator = g.get();
    AddGenerator(std::move(g));
  }
  const std::vector<Generation::BlockData*>* GetBlocksData() override { return nullptr; }
  const Generation::BlockData* GetCurrentBlockData() override { return &block; }
  float GetGenerationDistance() override { return 0.0f; }
  float GetCleaningDistance() override { return 10.0f; }

  Generation::BlockData block;
  Generation::CollidableStaticGenerator* generator = nullptr;
};

void BM_LayAndCleanOneBlockOf20(benchmark::State& state) {
  BootedGame game(3);
  OneBlock controller;
  auto cycle = [&] {
    game.runner.z = 0.0f;
    controller.generator->Generate();
    game.runner.z = 1000.0f;  // everything lies behind the last runner now
    controller.generator->ClearPassedElements();
  };
  for (int i = 0; i < 3; ++i) cycle();  // pools and lists grow to hold a block
  game.runtime.RunFrames(2);
  cycle();
  const long before = KestroBench::AllocationCount();
  for (auto _ : state) cycle();
  const long allocations = KestroBench::AllocationCount() - before;
  state.counters["allocs_per_block"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_LayAndCleanOneBlockOf20)->Unit(benchmark::kMicrosecond);

void BM_WholeLevelHeadless(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  long frames = 0;
  double seconds = 0.0;
  int grown = 0;
  auto capacity = [] {
    int total = 0;
    for (const auto& pool : Kestro::Managers::PoolsManager::GetAllPools()) total += pool->GetCapacity();
    return total;
  };
  for (auto _ : state) {
    state.PauseTiming();
    BootedGame game(level);
    Managers::StatesManager::ChangeState(Managers::StatesManager::State::Game);
    const int before = capacity();
    const float end = Managers::LevelsManager::GetLevelLength() + 60.0f;  // into the stands
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    long n = 0;
    // 30 units a second, a runner's pace.
    for (; game.runner.z < end; ++n) {
      game.runner.z += 0.5f;
      game.runtime.world().Frame();
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += n;
    grown = capacity() - before;
  }
  // Elements the pools had to make while the level ran (the reset before it fills them).
  state.counters["pool_growth_in_race"] = grown;
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["fps"] = static_cast<double>(frames) / seconds;
}
BENCHMARK(BM_WholeLevelHeadless)->Arg(0)->Arg(11)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace benchtrack
