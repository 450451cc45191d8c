// One World::Frame with 1,000 objects, each with a behaviour that has an Update: the cost of the
// frame loop itself, before physics, rendering or game code add theirs.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace {

class Spinner : public Engine::Behaviour {
 public:
  float angle = 0.0f;
  void Update() override { angle += 90.0f * world().time().deltaTime; }
};

void BM_Frame_1000UpdatingObjects(benchmark::State& state) {
  Engine::World world(1);
  for (int i = 0; i < 1000; ++i) world.CreateObject(fmt::format("object.{}", i)).AddComponent<Spinner>();
  world.Frame();  // the first frame runs every Start
  for (auto _ : state) world.Frame();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame_1000UpdatingObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
