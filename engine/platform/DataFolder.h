#pragma once
// The folder that holds the player's data: the preferences database and the log file. It is
// $XDG_DATA_HOME/kestro, or ~/.local/share/kestro when XDG_DATA_HOME is unset, empty or relative
// (as the XDG base directory rules say), unless the command line names another (--data-dir).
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

  // Where the folder is, from the override or the environment; nullopt when neither names one
  // (no XDG_DATA_HOME and no home directory).
  static std::optional<std::filesystem::path> Resolve(const std::string& overridePath);
  // The same rules over given values (null = unset), so they can be checked without touching
  // the process environment.
  static std::optional<std::filesystem::path> Resolve(const std::string& overridePath,
                                                      const char* xdgDataHome, const char* home);

  explicit DataFolder(std::filesystem::path path) : path_(std::move(path)) {}

  // Makes the folder (and its parents). Returns false with the reason in `error`.
  bool Create(std::string& error) const;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path LogFilePath() const { return path_ / logFileName; }
  std::filesystem::path PreferencesPath() const { return path_ / preferencesFileName; }

  // Sends the world's log to the log file here; warns on stderr and goes on when it cannot.
  bool OpenLog(World& world) const;

 private:
  std::filesystem::path path_;
};

}  // namespace Engine::Platform
