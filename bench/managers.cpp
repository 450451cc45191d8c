// Manager accessors after boot: reading the game time modification (every runner and moving
// obstacle reads it every frame) and a manager call that raises an event (an immediate change of
// the game speed, as the quit popup makes). Both must be a few nanoseconds and allocate nothing.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "framework/core/Runtime.h"
#include "game/flow/TimeManager.h"

namespace {

using Kestro::Application::Managers::TimeManager;

void ReportAllocations(benchmark::State& state, long before, const char* what) {
  const long allocations = KestroBench::AllocationCount() - before;
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  if (allocations != 0) state.SkipWithError(what);
}

void BM_TimeManagerGetTimeModification(benchmark::State& state) {
  Kestro::Runtime runtime;
  runtime.RunFrames(2);
  float sum = TimeManager::GetTimeModification();  // the first call runs the class initialiser
  const long before = KestroBench::AllocationCount();
  for (auto _ : state) {
    sum += TimeManager::GetTimeModification();
    benchmark::DoNotOptimize(sum);
  }
  ReportAllocations(state, before, "reading the time modification allocated memory");
}
BENCHMARK(BM_TimeManagerGetTimeModification);

void BM_TimeManagerChangeGameSpeedNow(benchmark::State& state) {
  Kestro::Runtime runtime;
  runtime.RunFrames(2);
  TimeManager::ChangeGameSpeed(0.0f, 1.0f);  // warm: the initialiser and the event's first raise
  const long before = KestroBench::AllocationCount();
  float speed = 1.0f;
  for (auto _ : state) {
    TimeManager::ChangeGameSpeed(0.0f, speed);  // raises GameSpeedChanged
    speed = speed == 1.0f ? 0.0f : 1.0f;
  }
  ReportAllocations(state, before, "changing the game speed allocated memory");
}
BENCHMARK(BM_TimeManagerChangeGameSpeedNow);

}  // namespace
