// Raising an event with ten subscribers: time per raise, and a check that raising allocates
// nothing (every operator new of the process is counted while the raises run).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/AllocationCounter.h"
#include "framework/core/Event.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"

namespace {
// The counter has to be global: it is read by replaced global allocation functions.
std::atomic<long> allocationCount{0};
}  // namespace

// GCC sees the replaced delete free a pointer from `new` and warns; that pairing is the point here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

long KestroBench::AllocationCount() { return allocationCount.load(std::memory_order_relaxed); }

namespace {

struct Listener {
  long sum = 0;
  void OnValue(int value) { sum += value; }
  void OnTick() { ++sum; }
};

// Makes sure the counting operator new is the one in use, so a zero below means something.
bool CountingIsActive() {
  const long before = allocationCount.load();
  int* probe = new int(1);
  benchmark::DoNotOptimize(probe);
  delete probe;
  return allocationCount.load() > before;
}

void ReportAllocations(benchmark::State& state, long before) {
  const long allocations = allocationCount.load() - before;
  if (!CountingIsActive()) state.SkipWithError("allocation counting is not active");
  state.counters["allocs_per_raise"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  if (allocations != 0) state.SkipWithError("raising an event allocated memory");
}

void BM_RaiseTypedEventTenSubscribers(benchmark::State& state) {
  Kestro::Event<int> event("Value");
  Listener listeners[10];
  for (auto& l : listeners) event += Kestro::Subscriber(&l, &Listener::OnValue);
  int value = 0;
  const long before = allocationCount.load();
  for (auto _ : state) {
    event.Call(++value);
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(listeners[9].sum);
}
BENCHMARK(BM_RaiseTypedEventTenSubscribers);

// A registry event reached through its accessor, as game code raises it.
void BM_RaiseRegistryEventTenSubscribers(benchmark::State& state) {
  Kestro::Runtime runtime;
  Listener listeners[10];
  for (auto& l : listeners) Kestro::Events::Update() += Kestro::Subscriber(&l, &Listener::OnTick);
  const long before = allocationCount.load();
  for (auto _ : state) {
    Kestro::Events::Update().Call();
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(listeners[9].sum);
}
BENCHMARK(BM_RaiseRegistryEventTenSubscribers);

}  // namespace
