#include "app/App.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "game/LevelCheck.h"
#include "game/LevelValidation.h"
#include "game/SceneView.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/io/DataError.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Window.h"
#include "engine/render/CanvasPass.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"
#include "framework/core/Director.h"
#include "framework/core/Runtime.h"
#include "framework/services/DesktopAdapters.h"
#include "framework/services/Services.h"
#include "framework/services/device/DesktopBridge.h"
#include "framework/services/device/Internal.h"
#include "framework/services/device/Internet.h"
#include "framework/services/GameAnalytics.h"
#include "framework/resources/AssetCheck.h"
#include "framework/resources/storage/StorageManager.h"

namespace Kestro {

namespace fs = std::filesystem;

namespace {

// A failure that ends the run with exit code 1 and its one-line message.
struct RunError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// --record FILE: writes the run's input to FILE as an input script whose first line, a comment,
// names the seed that replays it.
void OpenRecording(Engine::Platform::InputRecorder& recorder, const AppOptions& options, std::uint32_t seed) {
  if (options.record.empty()) return;
  if (!recorder.Open(options.record, fmt::format("kestro --record: replay with --script FILE --seed {}", seed)))
    throw RunError(fmt::format("cannot write the input record {}: {}", options.record, std::strerror(errno)));
}

void Note(const std::string& line) { std::fprintf(stderr, "kestro: %s\n", line.c_str()); }

// The screen a headless run lays its canvas out for (and takes screenshots at).
constexpr glm::ivec2 kHeadlessScreen{1080, 1920};

// The window and its GL device; empty when the run is headless.
struct Display {
  std::unique_ptr<Engine::Platform::Window> window;
  Engine::Render::GpuDevicePtr device;
  bool wanted = false;  // a window was asked for (no --headless): a headless run then keeps real time
};

// The portrait picture the game is drawn for; other screen shapes get bars.
constexpr glm::ivec2 kPictureAspect{9, 16};

// Decides before opening anything whether a window could be seen at all, so that a machine
// without a display gets one line and a headless run at the real frame rate instead of an
// invisible window.
Display OpenDisplay(const AppOptions& o) {
  Display d;
  d.wanted = true;
  std::string why = Engine::Platform::NoDisplayReason();
  if (why.empty()) {
    Engine::Platform::WindowSettings s;
    s.width = o.width;
    s.height = o.height;
    s.fullscreen = o.fullscreen;
    s.mustBeVisible = true;
    s.pictureAspect = kPictureAspect;
    s.fullscreenKeys = true;
    s.videoDriver = Engine::Platform::PreferredVideoDriver(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                                                           std::getenv("WAYLAND_DISPLAY"));
    try {
      d.window = std::make_unique<Engine::Platform::Window>(s);
      d.device = Engine::Render::MakeGpuDevice(d.window->procLoader());
      return d;
    } catch (const std::exception& e) {
      d.device.reset();
      d.window.reset();
      why = e.what();
    }
  }
  Note(fmt::format("no window ({}); running headless at 60 frames a second", why));
  return d;
}

// Every screenshot's folder must exist before the run, not fail at frame N.
void CheckScreenshots(const AppOptions& o) {
  for (const auto& shot : o.screenshots) {
    const fs::path file = fs::absolute(shot.file);
    std::error_code ec;
    if (fs::is_directory(file, ec))
      throw RunError(fmt::format("--screenshot: {} is a folder, not an image file", shot.file));
    const fs::path folder = file.parent_path();
    if (!fs::is_directory(folder, ec))
      throw RunError(fmt::format("--screenshot: the folder {} does not exist", folder.string()));
    if (o.frames && shot.frame >= *o.frames)
      throw RunError(fmt::format("--screenshot: frame {} is never reached in a run of {} frames", shot.frame, *o.frames));
  }
}

// The asset root, checked: it exists and holds the settings file.
fs::path CheckedAssets(const AppOptions& o) {
  const fs::path assets = App::ResolveAssets(o.assets, App::ExecutablePath());
  const std::string named = o.assets.empty() ? fmt::format("the assets folder {}", assets.string())
                                             : fmt::format("--assets {}", o.assets);
  std::error_code ec;
  if (!fs::is_directory(assets, ec)) throw RunError(fmt::format("{}: no such folder", named));
  bool hasSettings = false;
  try {
    hasSettings = Engine::IO::Resources(assets).Exists("Settings/settings");
  } catch (const Engine::IO::DataError& e) {
    throw RunError(e.what());
  }
  if (!hasSettings) throw RunError(fmt::format("{}: not an asset folder (no Settings/settings)", named));
  return assets;
}

// Where the run keeps its files. The game keeps its preferences in the data folder and its log in
// the state folder (one folder with --data-dir), and locks the data folder so that a second run
// cannot share it. A --scene run without --data-dir leaves the player's data alone: preferences in
// memory, its own log file in the state folder, no lock.
struct RunFolders {
  std::optional<Engine::Platform::DataFolder> folder;
  bool playerData = true;  // the preferences file is opened (and the folder locked)
  Engine::Platform::FolderLock lock;
};

void OpenFolders(const AppOptions& o, RunFolders& run) {
  using Engine::Platform::DataFolder;
  run.playerData = o.scene.empty() || !o.dataDir.empty();
  const auto state = DataFolder::ResolveState(o.dataDir);
  if (!state) throw RunError("no state folder: set XDG_STATE_HOME or HOME, or pass --data-dir");
  if (run.playerData) {
    const auto data = DataFolder::Resolve(o.dataDir);
    if (!data) throw RunError("no data folder: set XDG_DATA_HOME or HOME, or pass --data-dir");
    run.folder.emplace(*data, *state);
  } else {
    run.folder.emplace(*state, *state);
    run.folder->SetLogFileName("kestro-scene.log");
  }
  std::string error;
  if (!run.folder->Create(error)) throw RunError(error);
  if (!run.playerData) return;
  switch (run.lock.Acquire(run.folder->path(), error)) {
    case Engine::Platform::FolderLock::Result::Locked: return;
    case Engine::Platform::FolderLock::Result::Busy:
      throw RunError(fmt::format("the game is already running with the data folder {}", run.folder->path().string()));
    case Engine::Platform::FolderLock::Result::Failed: throw RunError(error);
  }
}

// The scenes --scene can show, for the message that names a wrong one.
std::string SceneList(const Engine::IO::Resources& resources) {
  std::string list;
  for (const auto& entry : resources.List(SceneView::folder)) {
    if (!list.empty()) list += ", ";
    list += entry.path.substr(entry.path.rfind('/') + 1);
  }
  return list.empty() ? "none" : list;
}

void CheckScene(const AppOptions& o, const Engine::IO::Resources& resources) {
  if (o.scene.empty()) return;
  bool found = false;
  try {
    found = resources.Exists(fmt::format("{}/{}", SceneView::folder, o.scene));
  } catch (const Engine::IO::DataError&) {
    found = true;  // a name that leaves the folder or two files of one name: Show says which
  }
  if (!found) throw RunError(fmt::format("--scene {}: no such scene (the scenes are: {})", o.scene, SceneList(resources)));
}

// Script lines the run never reaches are worth one warning, not silence.
void WarnAboutLateInput(const AppOptions& o, const Engine::Platform::InputScript& script, Engine::Log& log) {
  if (!o.frames) return;
  // A line's frame is the first of its inputs (a tap releases one frame later).
  std::map<int, int> lineFrames;
  for (const auto& input : script.inputs()) {
    auto [it, added] = lineFrames.emplace(input.line, input.frame);
    if (!added) it->second = std::min(it->second, input.frame);
  }
  int late = 0, firstLine = 0, firstFrame = 0;
  for (const auto& [line, frame] : lineFrames)
    if (frame >= *o.frames && late++ == 0) {
      firstLine = line;
      firstFrame = frame;
    }
  if (late == 0) return;
  const std::string message =
      fmt::format("warning: {}:{}: input at frame {} comes after the last frame ({}) and is never played{}", o.script,
                  firstLine, firstFrame, *o.frames - 1, late > 1 ? fmt::format(" ({} such lines)", late) : "");
  Note(message);
  log.Info(message);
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

int App::CheckLevels() const {
  // The check boots its own headless game on the asset folder and prints its report on stdout.
  return Application::RunLevelCheck(ResolveAssets(options_.assets, ExecutablePath()), std::cout);
}

int App::ValidateLevels() const {
  // Every race boots its own headless game; the report goes to stdout.
  Application::ValidationOptions validation;
  validation.assets = ResolveAssets(options_.assets, ExecutablePath());
  validation.seeds = options_.validateSeeds;
  validation.locations = options_.validateLocations;
  validation.noviceLevels = options_.validateNovices;
  validation.expert = options_.validateExpert;
  validation.onlyLevel = options_.validateLevel;
  if (!options_.validateNovice.empty())
    if (const auto style = Application::ParsePlayerStyle(options_.validateNovice)) validation.novices = {*style};
  if (options_.seed) validation.firstSeed = *options_.seed;
  return Application::RunLevelValidation(validation, std::cout);
}

int App::Run() {
  if (options_.checkLevels) return CheckLevels();
  if (options_.validateLevels) return ValidateLevels();
  // A closed socket (the display connection, a network peer) is an error to handle where it
  // happens, not a signal that ends the game before it can quit.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    // Folders and log first, so everything after can be reported in the log too.
    RunFolders folders;
    OpenFolders(options_, folders);
    const Engine::Platform::DataFolder& dataFolder = *folders.folder;

    const fs::path assets = CheckedAssets(options_);
    CheckScreenshots(options_);

    Engine::Platform::InputRecorder recorder;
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
    if (headless && !options_.screenshots.empty()) {
      try {
        capture = std::make_unique<Engine::Platform::OffscreenCapture>(kHeadlessScreen.x, kHeadlessScreen.y);
      } catch (const std::exception& e) {
        throw RunError(fmt::format("--screenshot: no off-screen GL context ({})", e.what()));
      }
    }
    SceneView sceneView;

    Application::BootOptions boot;
    boot.assets = assets;
    // Empty when the run keeps its preferences in memory (a showcase without --data-dir).
    if (folders.playerData) boot.preferences = dataFolder.PreferencesPath();
    boot.seed = options_.seed ? *options_.seed : std::random_device{}();
    OpenRecording(recorder, options_, boot.seed);
    if (!options_.location.empty()) boot.location = Application::ParseLocationChoice(options_.location);
    boot.headless = headless;
    boot.screen = headless ? kHeadlessScreen : display.window->pictureSize();
    Runtime runtime(Application::RuntimeOptionsFor(boot));
    Engine::World& world = runtime.world();
    dataFolder.OpenLog(world);
    world.SetHeadless(headless);
    world.log().Info(fmt::format("kestro starting: seed {}, assets {}, data {}, log {}, {}", boot.seed, assets.string(),
                                 folders.playerData ? dataFolder.path().string() : "in memory",
                                 dataFolder.LogFilePath().string(),
                                 headless ? "headless" : "window " + display.window->videoDriver()));
    if (player) WarnAboutLateInput(options_, player->script(), world.log());
    // A window that vanishes with its display connection still leaves its last word in the log
    // (the hook goes before the world does).
    struct HookGuard {
      Engine::Platform::Window* window;
      ~HookGuard() {
        if (window) window->SetConnectionLostHook({});
      }
    } hookGuard{display.window.get()};
    if (display.window)
      display.window->SetConnectionLostHook([&world] { world.log().Info("the display connection was lost; quitting"); });

    // The asset root, the layer names, the player's storage, the settings, the canvas with its
    // pointer routing and the bundled font: set up as every run of the game sets them up.
    try {
      Application::Prepare(runtime, boot);
      // Every data file, so a damaged one stops the run here rather than in front of the player.
      Managers::CheckShippedAssets(*world.GetSubsystem<Engine::IO::Resources>());
    } catch (const std::exception& e) {  // DataError, the asset readers' errors, a missing font
      throw RunError(e.what());
    }
    auto& resources = *world.GetSubsystem<Engine::IO::Resources>();
    auto& ui = *world.GetSubsystem<Engine::UI::UISystem>();
    CheckScene(options_, resources);

    // What the desktop build loads before the Director boots: the analytics adapters, and the
    // remote configuration they deliver once the application has started.
    if (!options_.remoteConfig.empty()) {
      std::error_code rcError;
      if (!fs::is_regular_file(options_.remoteConfig, rcError))
        throw RunError(fmt::format("cannot read the remote configuration {}", options_.remoteConfig));
      Dependencies::GameAnalytics::SetRemoteConfigPath(fs::absolute(options_.remoteConfig));
    }
    // The analytics adapters write beside the preferences: a showcase without a data folder has none.
    if (folders.playerData) Dependencies::InstallDesktopAdapters();
    // Shared pictures go where the player's other files are. Windowed runs reach the real
    // desktop (message boxes, the browser, the clipboard, a rumbling gamepad); headless runs
    // leave those slots empty, so nothing pops up or starts.
    if (folders.playerData) Services::Internal::identity().persistentDataPath = dataFolder.path();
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
    world.AddSubsystem<Engine::Audio::AudioSystem>(world, audioOptions);  // logs it when there is no device

    // The renderer and the canvas draw the picture; the window puts it in its place.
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
      for (const auto& shot : options_.screenshots) loopOptions.screenshots.push_back({shot.frame, shot.file});
      loop.emplace(world, *display.window, renderer, loopOptions);
    }

    if (!options_.scene.empty()) {
      try {
        // A scene played on the game (the runner sandbox) is built into the booted game.
        if (SceneView::PlaysTheGame(resources, options_.scene)) {
          AppContext context{runtime, world, Managers::StorageManager::Preferences(), options_, boot, dataFolder.path(),
                             headless};
          if (boot_) boot_(context);
        }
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

    // A run that wanted a window but has none keeps the real frame rate instead of racing.
    std::optional<Engine::Platform::FramePacer> pacer;
    if (headless && display.wanted) pacer.emplace(world.time().targetFrameRate);

    int frames = 0;
    std::vector<bool> shotsTaken(options_.screenshots.size(), false);
    while (!world.quitRequested() && (!options_.frames || frames < *options_.frames)) {
      // The boot runs over the first frames; a failed step leaves a game without its parts.
      if (const std::string& failed = runtime.director().bootError; !failed.empty())
        throw RunError(fmt::format("the boot failed: {}", failed));
      if (player) player->InjectFrame(world);
      const int index = world.time().frameCount;
      for (std::size_t i = 0; i < options_.screenshots.size(); ++i)
        if (options_.screenshots[i].frame == index) shotsTaken[i] = true;
      if (loop) {
        const glm::ivec2 now = display.window->pictureSize();
        if (now != screen) ui.SetScreenSize(screen = now);
        const bool more = loop->Step();  // the real frame time, paced to the target rate
        recorder.RecordFrame(index, world.input().frameEvents());
        ++frames;
        if (!more) break;
      } else {
        if (pacer) pacer->WaitForNextFrame();
        world.Frame();  // headless: a fixed 1/60 s per frame
        recorder.RecordFrame(index, world.input().frameEvents());
        ++frames;
        for (const auto& shot : options_.screenshots)
          if (capture && shot.frame == index) capture->Capture(renderer, shot.file);
      }
    }
    if (const std::string& failed = runtime.director().bootError; !failed.empty())
      throw RunError(fmt::format("the boot failed: {}", failed));
    if (!world.quitRequested()) world.ApplicationQuit();
    renderer.RemoveOverlay(&canvas);
    canvas.Release();  // its context is still current here
    Managers::StorageManager::Save();
    world.log().Info(fmt::format("kestro stopped after {} frames", frames));
    for (std::size_t i = 0; i < options_.screenshots.size(); ++i)
      if (!shotsTaken[i])
        throw RunError(fmt::format("--screenshot: the run ended after {} frames, before frame {}", frames,
                                   options_.screenshots[i].frame));
    return 0;
  } catch (const RunError& e) {
    Note(e.what());
  } catch (const std::exception& e) {
    Note(fmt::format("error: {}", e.what()));
  }
  return kExitRuntimeError;
}

}  // namespace Kestro
