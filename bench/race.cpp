// A full race frame as the game plays it: the shipped busiest level (the one with the most
// elements) generated and cleaned by its controllers, the player and two bots racing with their
// effects, the race order, labels and the camera rig, headless. Reports heap allocations per
// frame (operator new, which also serves the physics library's pools): over every measured frame,
// and over the races after the first, where buffers, caches and pools have reached their peaks.
// And the level validator's pace: whole bot races per second.
#include <string>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/World.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/Boot.h"
#include "game/LevelCheck.h"
#include "game/LevelValidation.h"
#include "game/flow/StatesManager.h"
#include "game/rewards/CounterManager.h"

namespace {

using namespace Kestro::Application;

std::string Assets() { return std::string(KESTRO_SOURCE_DIR) + "/assets"; }

// The level number of the shipped level with the most track elements.
int BusiestLevel() {
  Kestro::Runtime runtime;
  BootOptions options;
  options.assets = Assets();
  Boot(runtime, options);
  for (int i = 0; i < 2000 && Managers::StatesManager::currentState() != Managers::StatesManager::State::Menu; ++i)
    runtime.world().Frame();
  const LevelCheckReport report = CheckLevels();
  int best = 1, most = -1;
  for (std::size_t i = 1; i < report.levels.size(); ++i) {
    int n = 0;
    for (const auto& [name, count] : report.levels[i].elementCounts) n += name == "EmptyBlock" ? 0 : count;
    if (n > most) {
      most = n;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void BM_FullRaceFrame(benchmark::State& state) {
  static const int level = BusiestLevel();
  Kestro::Runtime runtime;
  BootOptions options;
  options.assets = Assets();
  Prepare(runtime, options);
  Kestro::Managers::StorageManager::SetInt(Managers::CounterManager::levelKey, level);
  Boot(runtime, options);
  Engine::World& world = runtime.world();
  for (int i = 0; i < 2000 && Managers::StatesManager::currentState() != Managers::StatesManager::State::Menu; ++i)
    world.Frame();
  Managers::StatesManager::ChangeState(Managers::StatesManager::State::Game);
  for (int i = 0; i < 240; ++i) world.Frame();  // pools and effects warm, the race under way
  long allocations = 0, frames = 0, allocating = 0;
  long laterAllocations = 0, laterFrames = 0;  // after the first race
  for (auto _ : state) {
    const long before = KestroBench::AllocationCount();
    world.Frame();
    const long made = KestroBench::AllocationCount() - before;
    allocations += made;
    allocating += made > 0 ? 1 : 0;
    if (frames >= 900) {
      laterAllocations += made;
      ++laterFrames;
    }
    ++frames;
    // A race lasts about 25 s: start again before the finish so every frame measured is a race frame.
    if (frames % 900 == 0) {
      state.PauseTiming();
      Managers::StatesManager::ChangeState(Managers::StatesManager::State::Finish);
      Managers::StatesManager::ChangeState(Managers::StatesManager::State::Menu);
      Managers::StatesManager::ChangeState(Managers::StatesManager::State::Game);
      for (int i = 0; i < 240; ++i) world.Frame();
      state.ResumeTiming();
    }
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["allocating_frames_%"] = 100.0 * static_cast<double>(allocating) / static_cast<double>(frames);
  if (laterFrames > 0)
    state.counters["allocs/frame_later_races"] = static_cast<double>(laterAllocations) / static_cast<double>(laterFrames);
  state.counters["level"] = level;
}
BENCHMARK(BM_FullRaceFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ValidatorRace(benchmark::State& state) {
  ValidationOptions options;
  options.assets = Assets();
  std::uint32_t seed = 1;
  for (auto _ : state) {
    const RaceResult race = RunValidationRace(options, PlayerStyle{}, 1 + static_cast<int>(seed % 11), 0, seed);
    benchmark::DoNotOptimize(race.botsFinished);
    ++seed;
  }
  state.counters["races/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ValidatorRace)->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace
