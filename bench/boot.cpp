// A full headless boot of the game, as the app runs it, up to the first frame that raises Update:
// frames and milliseconds.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "game/Boot.h"

namespace {

void BM_BootToFirstUpdate(benchmark::State& state) {
  const std::string assets = std::string(KESTRO_SOURCE_DIR) + "/assets";
  int frames = 0;
  for (auto _ : state) {
    Kestro::Application::BootOptions options;
    options.assets = assets;
    Kestro::Runtime runtime(Kestro::Application::RuntimeOptionsFor(options));
    Engine::World& world = runtime.world();
    bool updated = false;
    Kestro::Events::Update() += Kestro::Subscriber<>([&updated] { updated = true; });
    Kestro::Application::Boot(runtime, options);
    frames = 0;
    while (!updated && frames < 1000) {
      world.Frame();
      ++frames;
    }
    if (!updated) state.SkipWithError("boot did not reach Update");
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_BootToFirstUpdate)->Unit(benchmark::kMillisecond);

}  // namespace
