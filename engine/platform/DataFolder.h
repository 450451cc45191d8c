#pragma once
// Where the player's files live. The preferences database sits in the data folder,
// $XDG_DATA_HOME/kestro (~/.local/share/kestro when XDG_DATA_HOME is unset, empty or relative, as
// the XDG base directory rules say); the log sits in the state folder, $XDG_STATE_HOME/kestro
// (~/.local/state/kestro). A folder named on the command line (--data-dir) holds both.
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {
class World;
}

namespace Engine::Platform {

class DataFolder {
 public:
  static constexpr const char* logFileName = "kestro.log";
  static constexpr const char* preferencesFileName = "preferences.db";

  // Where the data folder is, from the override or the environment; nullopt when neither names
  // one (no XDG_DATA_HOME and no home directory).
  static std::optional<std::filesystem::path> Resolve(const std::string& overridePath);
  // The same rules over given values (null = unset), so they can be checked without touching
  // the process environment.
  static std::optional<std::filesystem::path> Resolve(const std::string& overridePath,
                                                      const char* xdgDataHome, const char* home);
  // The state folder (the log): the override when given, else $XDG_STATE_HOME/kestro or
  // ~/.local/state/kestro.
  static std::optional<std::filesystem::path> ResolveState(const std::string& overridePath);
  static std::optional<std::filesystem::path> ResolveState(const std::string& overridePath,
                                                           const char* xdgStateHome, const char* home);

  // One folder for everything (--data-dir), or a data folder and a state folder.
  explicit DataFolder(std::filesystem::path path) : path_(path), statePath_(std::move(path)) {}
  DataFolder(std::filesystem::path data, std::filesystem::path state)
      : path_(std::move(data)), statePath_(std::move(state)) {}

  // Makes both folders (and their parents). Returns false with the reason in `error`.
  bool Create(std::string& error) const;

  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& statePath() const { return statePath_; }
  std::filesystem::path LogFilePath() const { return statePath_ / logName_; }
  // Another name for the log file (runs that are not the game keep theirs apart).
  void SetLogFileName(std::string name) { logName_ = std::move(name); }
  std::filesystem::path PreferencesPath() const { return path_ / preferencesFileName; }

  // Sends the world's log to the log file; warns on stderr and goes on when it cannot.
  bool OpenLog(World& world) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path statePath_;
  std::string logName_ = logFileName;
};

}  // namespace Engine::Platform
