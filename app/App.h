#pragma once
// The kestro application: builds the world from the options, sets up the data folder, the log,
// the preferences, the trace and the input script, hands the world to the game's boot, and runs
// the frame loop until --frames is reached or the game asks to quit.
#include <filesystem>
#include <functional>
#include <memory>

#include "app/AppOptions.h"

namespace Engine {
class World;
}
namespace Engine::IO {
class Preferences;
}

namespace Kestro {

// What the game's boot is given.
struct AppContext {
  Engine::World& world;
  Engine::IO::Preferences& preferences;
  const AppOptions& options;
  std::filesystem::path assets;
  std::filesystem::path dataFolder;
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
  AppOptions options_;
  Boot boot_;
};

}  // namespace Kestro
