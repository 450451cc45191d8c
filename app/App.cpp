#include "app/App.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "game/SceneView.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/io/DataError.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Window.h"
#include "engine/render/CanvasPass.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"
#include "framework/core/Runtime.h"
#include "framework/services/DesktopAdapters.h"
#include "framework/services/Services.h"
#include "framework/services/device/DesktopBridge.h"
#include "framework/services/device/Internal.h"
#include "framework/services/device/Internet.h"
#include "framework/services/GameAnalytics.h"
#include "framework/resources/storage/StorageManager.h"

namespace Kestro {

namespace fs = std::filesystem;

namespace {

// A failure that ends the run with exit code 1 and its one-line message.
struct RunError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void Note(const std::string& line) { std::fprintf(stderr, "kestro: %s\n", line.c_str()); }

// The screen a headless run lays its canvas out for (and takes screenshots at).
constexpr glm::ivec2 kHeadlessScreen{1080, 1920};

// The window and its GL device; empty when the run is headless.
struct Display {
  std::unique_ptr<Engine::Platform::Window> window;
  Engine::Render::GpuDevicePtr device;
};

Display OpenDisplay(const AppOptions& o) {
  Display d;
  Engine::Platform::WindowSettings s;
  s.width = o.width;
  s.height = o.height;
  s.fullscreen = o.fullscreen;
  try {
    d.window = std::make_unique<Engine::Platform::Window>(s);
    d.device = Engine::Render::MakeGpuDevice(d.window->procLoader());
  } catch (const std::exception& e) {
    d.device.reset();
    d.window.reset();
    Note(fmt::format("no window ({}); running headless", e.what()));
  }
  return d;
}

// The screenshot's folder must exist before the run, not fail at frame N.
void CheckScreenshot(const AppOptions& o) {
  if (!o.screenshot) return;
  const fs::path file = fs::absolute(o.screenshot->file);
  std::error_code ec;
  if (fs::is_directory(file, ec))
    throw RunError(fmt::format("--screenshot: {} is a folder, not an image file", o.screenshot->file));
  const fs::path folder = file.parent_path();
  if (!fs::is_directory(folder, ec))
    throw RunError(fmt::format("--screenshot: the folder {} does not exist", folder.string()));
  if (o.frames && o.screenshot->frame >= *o.frames)
    throw RunError(fmt::format("--screenshot: frame {} is never reached in a run of {} frames", o.screenshot->frame,
                               *o.frames));
}

}  // namespace

App::App(AppOptions options, Boot boot) : options_(std::move(options)), boot_(std::move(boot)) {}

fs::path App::ExecutablePath() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

fs::path App::ResolveAssets(const std::string& given, const fs::path& executable) {
  if (!given.empty()) return fs::absolute(given);
  if (!executable.empty()) {
    const fs::path installed = (executable.parent_path() / KESTRO_INSTALLED_ASSETS).lexically_normal();
    std::error_code ec;
    if (fs::is_directory(installed, ec)) return installed;
  }
  return fs::path(KESTRO_SOURCE_ASSETS);
}

int App::Run() {
  try {
    // Data folder and log first, so everything after can be reported in the log too.
    const auto dataPath = Engine::Platform::DataFolder::Resolve(options_.dataDir);
    if (!dataPath) throw RunError("no data folder: set XDG_DATA_HOME or HOME, or pass --data-dir");
    const Engine::Platform::DataFolder dataFolder(*dataPath);
    std::string error;
    if (!dataFolder.Create(error)) throw RunError(error);

    const fs::path assets = ResolveAssets(options_.assets, ExecutablePath());
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) throw RunError(fmt::format("the assets folder {} does not exist", assets.string()));
    CheckScreenshot(options_);

    std::optional<Engine::Platform::InputScriptPlayer> player;
    if (!options_.script.empty()) {
      try {
        player.emplace(Engine::Platform::InputScript::Load(options_.script));
      } catch (const Engine::Platform::InputScriptError& e) {
        throw RunError(e.what());
      }
    }

    // Declared before the runtime so they outlive every object that points at them: the window
    // and its device, the off-screen context of headless screenshots, the template shown.
    Display display;
    if (!options_.headless) display = OpenDisplay(options_);
    const bool headless = display.window == nullptr;
    std::unique_ptr<Engine::Platform::OffscreenCapture> capture;
    if (headless && options_.screenshot) {
      try {
        capture = std::make_unique<Engine::Platform::OffscreenCapture>(kHeadlessScreen.x, kHeadlessScreen.y);
      } catch (const std::exception& e) {
        throw RunError(fmt::format("--screenshot: no off-screen GL context ({})", e.what()));
      }
    }
    SceneView sceneView;

    Application::BootOptions boot;
    boot.assets = assets;
    boot.preferences = dataFolder.PreferencesPath();
    boot.seed = options_.seed ? *options_.seed : std::random_device{}();
    boot.headless = headless;
    boot.screen = headless ? kHeadlessScreen : display.window->drawableSize();
    Runtime runtime(Application::RuntimeOptionsFor(boot));
    Engine::World& world = runtime.world();
    dataFolder.OpenLog(world);
    world.SetHeadless(headless);
    world.log().Info(fmt::format("kestro starting: seed {}, assets {}, data {}, {}", boot.seed, assets.string(),
                                 dataFolder.path().string(),
                                 headless ? "headless" : "window " + display.window->videoDriver()));

    // The asset root, the layer names, the player's storage, the settings, the canvas with its
    // pointer routing and the bundled font: set up as every run of the game sets them up.
    try {
      Application::Prepare(runtime, boot);
    } catch (const std::exception& e) {
      throw RunError(e.what());
    }
    auto& resources = *world.GetSubsystem<Engine::IO::Resources>();
    auto& ui = *world.GetSubsystem<Engine::UI::UISystem>();

    // What the desktop build loads before the Director boots: the analytics adapters, and the
    // remote configuration they deliver once the application has started.
    if (!options_.remoteConfig.empty()) {
      std::error_code rcError;
      if (!fs::is_regular_file(options_.remoteConfig, rcError))
        throw RunError(fmt::format("cannot read the remote configuration {}", options_.remoteConfig));
      Dependencies::GameAnalytics::SetRemoteConfigPath(fs::absolute(options_.remoteConfig));
    }
    Dependencies::InstallDesktopAdapters();
    // Shared pictures go where the player's other files are. Windowed runs reach the real
    // desktop (message boxes, the browser, the clipboard, a rumbling gamepad); headless runs
    // leave those slots empty, so nothing pops up or starts.
    Services::Internal::identity().persistentDataPath = dataFolder.path();
    if (!headless) Services::DesktopBridge::InstallNative();
    Services::Services::slots().isInternetReachable = [] { return Services::Internet::IsReachable(); };

    if (!options_.trace.empty()) {
      if (!world.trace().Open(options_.trace))
        throw RunError(fmt::format("cannot write the trace file {}: {}", options_.trace, std::strerror(errno)));
      for (const auto& name : options_.traceSkip) world.trace().Skip(name);
    }

    // Drawing, the canvas over it, and sound.
    auto& renderer = world.AddSubsystem<Engine::Render::Renderer>(world);
    Engine::Audio::AudioSystemOptions audioOptions;
    audioOptions.output = headless || options_.mute ? Engine::Audio::AudioOutput::Silent : Engine::Audio::AudioOutput::Device;
    audioOptions.assetRoot = assets.string();
    auto& audio = world.AddSubsystem<Engine::Audio::AudioSystem>(world, audioOptions);
    if (!headless && !options_.mute && audio.silent()) world.log().Info("no sound device; running silent");

    glm::ivec2 screen = boot.screen;
    renderer.SetDevice(display.device.get());
    // A headless screenshot run keeps its off-screen context for the whole run, so pictures drawn
    // by off-screen cameras before the captured frame (the store's tiles) are drawn too.
    if (capture) renderer.SetDevice(capture->device());
    renderer.SetScreenSize(screen.x, screen.y);
    Engine::Render::CanvasPass canvas(world, Engine::Platform::Window::GlLoader());
    renderer.AddOverlay(&canvas);

    std::optional<Engine::Platform::FrameLoop> loop;
    if (!headless) {
      Engine::Platform::FrameLoopOptions loopOptions;
      if (options_.screenshot) loopOptions.screenshots.push_back({options_.screenshot->frame, options_.screenshot->file});
      loop.emplace(world, *display.window, renderer, loopOptions);
    }

    if (!options_.scene.empty()) {
      try {
        sceneView.Show(world, resources, options_.scene);
      } catch (const Engine::IO::DataError& e) {
        throw RunError(e.what());
      } catch (const Engine::Render::AssetError& e) {
        throw RunError(e.what());
      }
    } else {
      AppContext context{runtime, world, Managers::StorageManager::Preferences(), options_, boot, dataFolder.path(),
                         headless};
      if (boot_) boot_(context);
    }

    int frames = 0;
    bool shotTaken = false;
    while (!world.quitRequested() && (!options_.frames || frames < *options_.frames)) {
      if (player) player->InjectFrame(world);
      const int index = world.time().frameCount;
      if (loop) {
        const glm::ivec2 now = display.window->drawableSize();
        if (now != screen) ui.SetScreenSize(screen = now);
        const bool more = loop->Step();  // the real frame time, paced to the target rate
        ++frames;
        shotTaken = shotTaken || (options_.screenshot && options_.screenshot->frame == index);
        if (!more) break;
      } else {
        world.Frame();  // headless: a fixed 1/60 s per frame, as fast as it goes
        ++frames;
        if (capture && options_.screenshot->frame == index) {
          capture->Capture(renderer, options_.screenshot->file);
          shotTaken = true;
        }
      }
    }
    if (!world.quitRequested()) world.ApplicationQuit();
    renderer.RemoveOverlay(&canvas);
    canvas.Release();  // its context is still current here
    Managers::StorageManager::Save();
    world.log().Info(fmt::format("kestro stopped after {} frames", frames));
    if (options_.screenshot && !shotTaken)
      throw RunError(fmt::format("--screenshot: the run ended after {} frames, before frame {}", frames,
                                 options_.screenshot->frame));
    return 0;
  } catch (const RunError& e) {
    Note(e.what());
  } catch (const std::exception& e) {
    Note(fmt::format("error: {}", e.what()));
  }
  return kExitRuntimeError;
}

}  // namespace Kestro
