#include "app/App.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/DataError.h"
#include "engine/io/LayerTable.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/InputScript.h"

namespace Kestro {

namespace fs = std::filesystem;

namespace {

// A failure that ends the run with exit code 1 and its one-line message.
struct RunError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void Note(const std::string& line) { std::fprintf(stderr, "kestro: %s\n", line.c_str()); }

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

    std::optional<Engine::Platform::InputScriptPlayer> player;
    if (!options_.script.empty()) {
      try {
        player.emplace(Engine::Platform::InputScript::Load(options_.script));
      } catch (const Engine::Platform::InputScriptError& e) {
        throw RunError(e.what());
      }
    }

    const std::uint32_t seed = options_.seed ? *options_.seed : std::random_device{}();
    Engine::World world(seed);
    world.SetHeadless(true);
    world.input().SetCanvasSize({1080.0f, 1920.0f});
    dataFolder.OpenLog(world);
    world.log().Info(fmt::format("kestro starting: seed {}, assets {}, data {}", seed, assets.string(),
                                 dataFolder.path().string()));

    // The asset root serves every loader of the run; the layer names come first because
    // templates and physics name layers.
    auto& resources = world.AddSubsystem<Engine::IO::Resources>(assets);
    try {
      Engine::IO::LayerTable::Load(resources).ApplyTo(world);
    } catch (const Engine::IO::DataError& e) {
      throw RunError(e.what());
    }

    if (!options_.trace.empty()) {
      if (!world.trace().Open(options_.trace))
        throw RunError(fmt::format("cannot write the trace file {}: {}", options_.trace, std::strerror(errno)));
      for (const auto& name : options_.traceSkip) world.trace().Skip(name);
    }

    // Declared after the world: it reports into the world's log and saves before the world goes.
    auto preferences = Engine::IO::Preferences::Open(dataFolder.PreferencesPath().string(), world.log());

    if (!options_.headless) Note("the game window is not available yet; running headless");
    if (options_.screenshot)
      Note(fmt::format("screenshots need the renderer, which is not available yet; not saving {}",
                       options_.screenshot->file));

    AppContext context{world, *preferences, options_, assets, dataFolder.path()};
    if (boot_) boot_(context);

    int frames = 0;
    while (!world.quitRequested() && (!options_.frames || frames < *options_.frames)) {
      if (player) player->InjectFrame(world);
      world.Frame();  // headless: a fixed 1/60 s per frame, as fast as it goes
      ++frames;
    }
    if (!world.quitRequested()) world.ApplicationQuit();
    preferences->Save();
    world.log().Info(fmt::format("kestro stopped after {} frames", frames));
    return 0;
  } catch (const RunError& e) {
    Note(e.what());
  } catch (const std::exception& e) {
    Note(fmt::format("error: {}", e.what()));
  }
  return kExitRuntimeError;
}

}  // namespace Kestro
