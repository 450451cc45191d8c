// Creating and disposing 1,000 pooled elements once the pool has grown to hold them: time per
// cycle and allocations per cycle (pooled creation after warm-up is meant to allocate nothing).
// Disposal in reverse creation order is the cheap case; in creation order every disposal swaps
// the last active element into the freed place.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/AllocationCounter.h"
#include "engine/core/World.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/IPoolable.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/scene/Node.h"

namespace benchpools {

class BenchPooled : public Kestro::Entities::Node {
  KESTRO_REFLECTED(BenchPooled)
 public:
  int created = 0;
  void OnCreate() override { ++created; }
};

KESTRO_TYPE(BenchPooled, "Bench.Pools.BenchPooled", Kestro::Entities::Node)
void BenchPooled::Reflect(Engine::TypeBuilder<BenchPooled>& t) { t.tag(Kestro::Managers::IPoolable::tag); }

constexpr int elementCount = 1000;

// A run with one poolable template in a temporary asset folder, warmed up to hold every element.
class PoolRun {
 public:
  PoolRun() : root_(std::filesystem::temp_directory_path() / ("kestro-bench-pools-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(root_ / "Templates");
    std::ofstream(root_ / "Templates" / "pooled.yaml")
        << "name: pooled\ncomponents:\n  - Bench.Pools.BenchPooled: {}\n";
    Kestro::Managers::ResourcesContext::SetRoot(root_);
    pool_ = &Kestro::Managers::PoolsManager::GetPool<BenchPooled>();
    elements_.reserve(elementCount);
    Cycle(false);
    runtime_.RunFrames(2);  // the woken elements start once
    Cycle(false);
  }
  ~PoolRun() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  void Cycle(bool inCreationOrder) {
    for (int i = 0; i < elementCount; ++i) elements_.push_back(&pool_->Create());
    if (inCreationOrder)
      for (Kestro::Entities::Node* n : elements_) n->Dispose();
    else
      for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) (*it)->Dispose();
    elements_.clear();
  }
  int capacity() const { return pool_->GetCapacity(); }

 private:
  Kestro::Runtime runtime_;
  std::filesystem::path root_;
  Kestro::Managers::Pool* pool_ = nullptr;
  std::vector<Kestro::Entities::Node*> elements_;
};

void RunCycles(benchmark::State& state, bool inCreationOrder) {
  PoolRun run;
  const long before = KestroBench::AllocationCount();
  for (auto _ : state) run.Cycle(inCreationOrder);
  const long allocations = KestroBench::AllocationCount() - before;
  state.counters["allocs_per_cycle"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["pool_capacity"] = static_cast<double>(run.capacity());
  state.SetItemsProcessed(state.iterations() * elementCount);
}

void BM_PoolCreateDisposeThousandLastFirst(benchmark::State& state) { RunCycles(state, false); }
BENCHMARK(BM_PoolCreateDisposeThousandLastFirst)->Unit(benchmark::kMicrosecond);

void BM_PoolCreateDisposeThousandFirstFirst(benchmark::State& state) { RunCycles(state, true); }
BENCHMARK(BM_PoolCreateDisposeThousandFirstFirst)->Unit(benchmark::kMicrosecond);

}  // namespace benchpools
