// Rendering costs: whole frames of the showcase through a real GL context (offscreen when no
// display), the renderer next to a bare GL replay of the same frame, and the CPU side of particles.
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Showcase.h"
#include "bench/BareGlReplay.h"
#include "bench/SideBySide.h"

namespace {

using namespace Engine;
using namespace Engine::Render;

// A hidden window with a GL context, a renderer and the showcase with about 300 draw calls.
struct ShowcaseRig {
  std::unique_ptr<Platform::Window> window;
  GpuDevicePtr device;
  World world;
  Renderer* renderer = nullptr;
  Showcase showcase;

  // Returns false (and skips the benchmark) when no context can be made.
  bool Open(benchmark::State& state, int width, int height) {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
      Platform::WindowSettings s;
      s.width = width;
      s.height = height;
      s.hidden = true;
      s.vsync = false;
      s.resizable = false;
      window = std::make_unique<Platform::Window>(s);
      device = MakeGpuDevice(window->procLoader());
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return false;
    }
    world.SetHeadless(false);
    renderer = &world.AddSubsystem<Renderer>(world);
    renderer->SetDevice(device.get());
    const glm::ivec2 size = window->drawableSize();
    renderer->SetScreenSize(size.x, size.y);
    ShowcaseOptions options;
    options.extraBoxes = 200;  // with the track, runners, obstacles and effects (and shadows): about 300 draws
    showcase.Build(world, options);
    world.Frame();
    return true;
  }

  // Waits for the GPU so the time is the whole frame, not just the submission.
  void Finish() { benchmark::DoNotOptimize(renderer->ReadScreenPixels().data()); }
};

// Frame time of the showcase (behaviours, particles and drawing), at the window size given by the args.
void BM_ShowcaseFrame(benchmark::State& state) {
  ShowcaseRig rig;
  if (!rig.Open(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) return;
  for (auto _ : state) {
    rig.world.Frame();
    rig.Finish();
  }
  state.counters["drawCalls"] = static_cast<double>(rig.renderer->lastFrame().drawCalls);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShowcaseFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();

// The renderer drawing one showcase frame (the scene held still) next to bare GL replaying the
// same draws (BareGlReplay), in turns; "ratio" is renderer / bare. "pixelsDiffering" counts the
// pixels where the two pictures disagree (0: the replay really draws the same frame).
void BM_ShowcaseRendererVsBareGl(benchmark::State& state) {
  ShowcaseRig rig;
  if (!rig.Open(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) return;
  std::unique_ptr<Bench::BareGlReplay> bare;
  try {
    bare = std::make_unique<Bench::BareGlReplay>(rig.window->procLoader(), *rig.renderer, *rig.showcase.camera);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  rig.renderer->RenderAll();
  const Image picture = rig.renderer->ReadScreen();
  bare->Draw();
  const std::vector<std::uint8_t>& rows = bare->ReadBack();
  std::size_t differing = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* a = picture.At(x, y);
      const std::uint8_t* b = &rows[(static_cast<std::size_t>(picture.height - 1 - y) * picture.width + x) * 4];
      if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) ++differing;
    }

  Bench::SideBySide timings;
  for (auto _ : state)
    timings.Round(
        [&] {
          rig.renderer->RenderAll();
          rig.Finish();
        },
        [&] {
          bare->Draw();
          benchmark::DoNotOptimize(bare->ReadBack().data());
        });
  timings.Report(state, "renderer", "bare");
  state.counters["drawCalls"] = static_cast<double>(rig.renderer->lastFrame().drawCalls);
  state.counters["bareDrawCalls"] = static_cast<double>(bare->drawCalls());
  state.counters["pixelsDiffering"] = static_cast<double>(differing);
}
BENCHMARK(BM_ShowcaseRendererVsBareGl)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Simulating 1,000 live particles for one frame and building their quads for a camera.
void BM_Particles1000(benchmark::State& state) {
  World world(1);
  auto& camera = world.CreateObject("camera").AddComponent<Camera>();
  camera.transform().SetPosition({0, 2, -10});
  auto& ps = world.CreateObject("fx").AddComponent<ParticleSystem>();
  ps.maxParticles = 1000;
  ps.startLifetime = {1.0f, 1.0f};
  ps.rateOverTime = 1000.0f;  // steady state: about 1,000 alive
  ps.shape = ParticleShape::Sphere;
  ps.gravityModifier = 0.5f;
  ps.colorOverLifetime = Gradient::Fade(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  for (int i = 0; i < 120; ++i) ps.Simulate(1.0f / 60.0f);
  std::vector<DrawItem> items;
  for (auto _ : state) {
    ps.Simulate(1.0f / 60.0f);
    items.clear();
    ps.CollectDraws(camera, items);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["particles"] = ps.particleCount();
}
BENCHMARK(BM_Particles1000)->Unit(benchmark::kMicrosecond);

}  // namespace
