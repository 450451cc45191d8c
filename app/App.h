#pragma once
// The kestro application: builds the Runtime (and its World) from the options, sets up the data
// folder, the log, the player's storage, the settings, the trace and the input script; opens the
// window (or runs headless), adds rendering, the canvas, the UI event system and audio; hands the
// runtime to the game's boot (or shows a template with --scene) and runs the frames until
// --frames is reached, the window closes or the game asks to quit.
#include <filesystem>
#include <functional>
#include <memory>

#include "app/AppOptions.h"
#include "game/Boot.h"

namespace Engine {
class World;
}
namespace Engine::IO {
class Preferences;
}

namespace Kestro {

class Runtime;

// What the game's boot is given.
struct AppContext {
  Runtime& runtime;
  Engine::World& world;
  // The StorageManager's preferences (the file in the data folder), saved when the run ends.
  Engine::IO::Preferences& preferences;
  const AppOptions& options;
  // How the game is set up for this run (its asset folder, storage, seed and screen); the
  // world is already prepared with them.
  const Application::BootOptions& boot;
  std::filesystem::path dataFolder;
  bool headless = true;  // true also when the window could not be opened
};

class App {
 public:
  // Called once before the first frame; it may throw to refuse to start (one line, exit 1).
  using Boot = std::function<void(AppContext&)>;

  explicit App(AppOptions options, Boot boot = {});

  // Runs to the end; returns the process exit code. Errors are one line on stderr.
  int Run();

  // The asset root: `given` if set; else the installed one relative to the executable; else
  // the source tree's (compiled in). Not checked for existence.
  static std::filesystem::path ResolveAssets(const std::string& given, const std::filesystem::path& executable);
  static std::filesystem::path ExecutablePath();

 private:
  // --check-levels: the game's check of every level and block; its exit code.
  int CheckLevels() const;
  int ValidateLevels() const;

  AppOptions options_;
  Boot boot_;
};

}  // namespace Kestro
