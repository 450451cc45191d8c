// A race frame in the busiest shipped level: the level with the most track elements, three runners
// (the player and two stand-in rivals from the player's pool) racing through it while the game
// lays and cleans its blocks, every laid obstacle live (cyclers, flicker, shafts, cannons). Time
// per frame (the median of five repetitions) and heap allocations per frame, meant to be 0 once
// the pools are warm.
#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/Boot.h"
#include "game/flow/StatesManager.h"
#include "game/generation/DataManager.h"
#include "game/generation/data/LevelData.h"
#include "game/rewards/CounterManager.h"
#include "game/runners/Player.h"

namespace {

using namespace Kestro::Application;

// The level position whose blocks hold the most moving or reacting elements.
int BusiestLevel() {
  Kestro::Runtime runtime;
  BootOptions options;
  options.assets = std::string(KESTRO_SOURCE_DIR) + "/assets";
  Prepare(runtime, options);
  Boot(runtime, options);
  const auto& levels = Managers::DataManager::GetLevelsData();
  int best = 1;
  std::size_t most = 0;
  for (std::size_t i = 1; i < levels.size(); ++i) {
    std::size_t n = 0;
    for (const Generation::BlockData* b : levels[i]->GetData()) n += b->dynamicGenerationElementData.size();
    if (n > most) {
      most = n;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void BM_RaceFrameBusiestLevel(benchmark::State& state) {
  const int level = BusiestLevel();
  Kestro::Runtime runtime;
  BootOptions options;
  options.assets = std::string(KESTRO_SOURCE_DIR) + "/assets";
  Prepare(runtime, options);
  Kestro::Managers::StorageManager::SetInt(Managers::CounterManager::levelKey, level);
  Boot(runtime, options);
  Engine::World& world = runtime.world();
  for (int i = 0; i < 1000 && Managers::StatesManager::currentState() != Managers::StatesManager::State::Menu; ++i)
    world.Frame();
  for (float x : {-4.0f, 0.0f}) {
    auto& rival = Kestro::Managers::PoolsManager::CreateElement<Entities::Player>();
    rival.transform().SetPosition({x, 0, 0});
  }
  Managers::StatesManager::ChangeState(Managers::StatesManager::State::Game);
  for (int i = 0; i < 600; ++i) world.Frame();  // 10 s into the race: pools warm, blocks laid
  std::vector<long> perFrame;
  perFrame.reserve(4096);
  for (auto _ : state) {
    const long before = KestroBench::AllocationCount();
    world.Frame();
    perFrame.push_back(KestroBench::AllocationCount() - before);
  }
  long total = 0, allocating = 0;
  for (long n : perFrame) {
    total += n;
    allocating += n > 0 ? 1 : 0;
  }
  std::vector<long> sorted = perFrame;
  std::sort(sorted.begin(), sorted.end());
  const double frames = static_cast<double>(perFrame.size());
  state.counters["level"] = level;
  state.counters["allocs/frame"] = static_cast<double>(total) / frames;
  state.counters["median_allocs"] = static_cast<double>(sorted[sorted.size() / 2]);
  state.counters["allocating_frames_%"] = 100.0 * static_cast<double>(allocating) / frames;
}
BENCHMARK(BM_RaceFrameBusiestLevel)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
