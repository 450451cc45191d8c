// The store's costs in the booted game: opening it from the menu (the state change alone, and
// through its show until the stage's runner has landed), one frame while a finger drags the pages,
// and one tile picture drawn from its item's 3D model into the tile's render target and read back
// (through a real GL context, off screen when there is no display).
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Renderer.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/Boot.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/rewards/CounterManager.h"
#include "game/ui/screens/store/Store.h"
#include "game/ui/screens/store/StoreElement.h"
#include "game/ui/screens/store/StorePage.h"

namespace {

using namespace Kestro::Application;
using Managers::StatesManager;

// A hidden window's GL context, for the pictures; none (and a skipped benchmark) without one.
struct Context {
  std::unique_ptr<Engine::Platform::Window> window;
  Engine::Render::GpuDevicePtr device;
  std::string error;
  Context() {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
      Engine::Platform::WindowSettings s;
      s.width = 64;
      s.height = 64;
      s.hidden = true;
      s.vsync = false;
      s.resizable = false;
      window = std::make_unique<Engine::Platform::Window>(s);
      device = Engine::Render::MakeGpuDevice(window->procLoader());
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
};

// The game booted headless to the menu of level 3 (the menu shows its store button), with the
// renderer on `device` when given, as a headless screenshot run has it.
struct StoreRig {
  Kestro::Runtime runtime;
  Engine::World& world = runtime.world();
  int landed = 0;

  explicit StoreRig(Engine::Render::GpuDevice* device = nullptr) {
    BootOptions options;
    options.assets = std::string(KESTRO_SOURCE_DIR) + "/assets";
    Prepare(runtime, options);
    Kestro::Managers::StorageManager::SetInt(Managers::CounterManager::levelKey, 3);
    if (device) {
      auto& renderer = world.AddSubsystem<Engine::Render::Renderer>(world);
      renderer.SetDevice(device);
      renderer.SetScreenSize(1080, 1920);
    }
    Events::StoreCharacterLanded() += Kestro::Subscriber<>([this] { ++landed; });
    Boot(runtime, options);
    for (int i = 0; i < 2000 && StatesManager::currentState() != StatesManager::State::Menu; ++i) world.Frame();
    Frames(40);  // the menu's show
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame();
  }
  Screens::Store& store() { return *world.Find("canvas/store")->GetComponent<Screens::Store>(); }
  // Opens the store; returns the frames until its runner has landed.
  int Open() {
    const int before = landed;
    StatesManager::ChangeState(StatesManager::State::Store);
    int frames = 0;
    while (landed == before && frames < 120) {
      world.Frame();
      ++frames;
    }
    return frames;
  }
  void Close() {
    store().OnReturnButtonClicked();
    Frames(30);
  }
};

// The synchronous part of opening: the state change (the screen's show starts, the tiles refresh,
// the stage comes up, the camera changes lens and layers).
void BM_StoreOpenStateChange(benchmark::State& state) {
  StoreRig rig;
  long allocations = 0;
  for (auto _ : state) {
    const long before = KestroBench::AllocationCount();
    StatesManager::ChangeState(StatesManager::State::Store);
    allocations += KestroBench::AllocationCount() - before;
    state.PauseTiming();
    rig.Frames(40);
    rig.Close();
    state.ResumeTiming();
  }
  state.counters["allocs/open"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StoreOpenStateChange)->Unit(benchmark::kMicrosecond);

// Opening as the player sees it: the state change and every frame until the runner stands on the
// platform (the screen's fade and the 0.5 s drop).
void BM_StoreOpenUntilLanded(benchmark::State& state) {
  StoreRig rig;
  long allocations = 0;
  int frames = 0;
  for (auto _ : state) {
    const long before = KestroBench::AllocationCount();
    frames = rig.Open();
    allocations += KestroBench::AllocationCount() - before;
    state.PauseTiming();
    if (frames >= 120) state.SkipWithError("the store's runner never landed");
    rig.Close();
    state.ResumeTiming();
  }
  state.counters["allocs/open"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["frames"] = frames;
}
BENCHMARK(BM_StoreOpenUntilLanded)->Unit(benchmark::kMillisecond);

// One frame of the open store while a finger drags the pages back and forth (the content follows
// the finger through the scroll).
void BM_StoreSwipeFrame(benchmark::State& state) {
  StoreRig rig;
  rig.Open();
  rig.Frames(30);
  auto& input = rig.world.input();
  const glm::vec2 from(540.0f, 640.0f);
  input.PointerDown(from);
  rig.Frames(1);
  const float start = rig.store().content->GetPositionX();
  long allocations = 0, frames = 0;
  for (auto _ : state) {
    // 40 units a frame, out to 400 either side and back.
    const long step = frames % 40;
    const float dx = 40.0f * static_cast<float>(step < 10 ? step : step < 30 ? 20 - step : step - 40);
    const long before = KestroBench::AllocationCount();
    input.PointerMove(from + glm::vec2(dx, 0.0f));
    rig.world.Frame();
    allocations += KestroBench::AllocationCount() - before;
    ++frames;
  }
  if (frames >= 10 && rig.store().content->GetPositionX() == start) state.SkipWithError("the pages did not follow the finger");
  input.PointerUp(from);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_StoreSwipeFrame)->Unit(benchmark::kMicrosecond);

// One tile's picture: its item drawn into the tile's 256 x 256 target and read back into the
// image its avatars show. Arg 0: a pole (a model); 1: a skin (the runner figure in that skin).
void BM_StoreTilePicture(benchmark::State& state) {
  static Context context;
  if (!context.device) {
    state.SkipWithError(("no GL context: " + context.error).c_str());
    return;
  }
  StoreRig rig(context.device.get());
  Entities::StoreElement& tile = *rig.store().storePages.at(static_cast<std::size_t>(state.range(0)))->storeElements.at(1);
  long allocations = 0;
  for (auto _ : state) {
    const long before = KestroBench::AllocationCount();
    tile.UpdateCellTexture();
    allocations += KestroBench::AllocationCount() - before;
  }
  if (!tile.picture || tile.picture->empty()) state.SkipWithError("no picture was drawn");
  state.SetLabel(state.range(0) == 0 ? "pole" : "skin");
  state.counters["allocs/picture"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StoreTilePicture)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
