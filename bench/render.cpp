// Rendering costs: whole frames of the showcase through a real GL context (offscreen when no
// display), and the CPU side of particles.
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

namespace {

using namespace Engine;
using namespace Engine::Render;

// Frame time of the showcase with about 300 draw calls, at the window size given by the args.
void BM_ShowcaseFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::unique_ptr<Platform::Window> window;
  GpuDevicePtr device;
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
    return;
  }
  World world;
  world.SetHeadless(false);
  auto& renderer = world.AddSubsystem<Renderer>(world);
  renderer.SetDevice(device.get());
  const glm::ivec2 size = window->drawableSize();
  renderer.SetScreenSize(size.x, size.y);
  Showcase showcase;
  ShowcaseOptions options;
  options.extraBoxes = 200;  // with the track, runners, obstacles and effects (and shadows): about 300 draws
  showcase.Build(world, options);
  world.Frame();
  for (auto _ : state) {
    world.Frame();
    // Wait for the GPU so the time is the whole frame, not just the submission.
    benchmark::DoNotOptimize(renderer.ReadScreen().pixels.data());
  }
  state.counters["drawCalls"] = static_cast<double>(renderer.lastFrame().drawCalls);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShowcaseFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();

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
