/*
 * Turns a command-line override, the XDG variables and the home directory into folder paths, then
 * makes those folders and opens the log in one of them. The data and state lookups both end in
 * XdgFolder, so they follow one set of rules and differ in the variable and the fallback passed
 * in. Resolving creates nothing on disk; Create makes the folder the log file goes into, so it
 * belongs before OpenLog.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/core/World.h"

namespace Engine::Platform {

namespace fs = std::filesystem;

namespace {

// HOME first; the password database when HOME is unset (services, some containers).
std::optional<fs::path> HomeFromPasswordDatabase() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives return value 0 with found left null, so both are tested. pw_dir
  // points into buffer, which is why the result is copied into a path before returning.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return std::nullopt;
  if (found->pw_dir[0] != '/') return std::nullopt;
  return fs::path(found->pw_dir);
}

std::string Home() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset. When the database has no answer either, the empty result
  // becomes a null home in the callers.
  if (home && *home) return home;
  if (auto fromDatabase = HomeFromPasswordDatabase()) return fromDatabase->string();
  return {};
}

// An XDG base folder: the override, else $VARIABLE/kestro when absolute (a relative value is
// invalid and must be ignored), else HOME/fallback/kestro.
std::optional<fs::path> XdgFolder(const std::string& overridePath, const char* variable, const char* home,
                                  const char* fallback) {
  // Making the override absolute pins it to the current working directory of this moment:
  // "saves/../data" given in /tmp becomes /tmp/data.
  if (!overridePath.empty()) return fs::absolute(overridePath).lexically_normal();
  if (variable && variable[0] == '/') return fs::path(variable) / "kestro";
  if (home && home[0] == '/') return fs::path(home) / fallback / "kestro";
  return std::nullopt;
}

bool CreateFolder(const fs::path& path, const char* what, std::string& error) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) {
    error = fmt::format("cannot create the {} {}: {}", what, path.string(), ec.message());
    return false;
  }
  // The error code is reused here, so a failed status query also ends up as "not a folder".
  if (!fs::is_directory(path, ec)) {
    error = fmt::format("the {} {} is not a folder", what, path.string());
    return false;
  }
  // Creating files in a folder takes both write and search permission, and a folder that already
  // existed may lack either.
  if (access(path.c_str(), W_OK | X_OK) != 0) {
    error = fmt::format("the {} {} is not writable", what, path.string());
    return false;
  }
  return true;
}

}  // namespace

std::optional<fs::path> DataFolder::Resolve(const std::string& overridePath) {
  const std::string home = Home();
  return Resolve(overridePath, std::getenv("XDG_DATA_HOME"), home.empty() ? nullptr : home.c_str());
}

std::optional<fs::path> DataFolder::Resolve(const std::string& overridePath, const char* xdgDataHome,
                                            const char* home) {
  return XdgFolder(overridePath, xdgDataHome, home, ".local/share");
}

std::optional<fs::path> DataFolder::ResolveState(const std::string& overridePath) {
  const std::string home = Home();
  return ResolveState(overridePath, std::getenv("XDG_STATE_HOME"), home.empty() ? nullptr : home.c_str());
}

std::optional<fs::path> DataFolder::ResolveState(const std::string& overridePath, const char* xdgStateHome,
                                                 const char* home) {
  return XdgFolder(overridePath, xdgStateHome, home, ".local/state");
}

bool DataFolder::Create(std::string& error) const {
  if (!CreateFolder(path_, "data folder", error)) return false;
  // With a single folder for everything the paths are equal and the second pass is skipped.
  return statePath_ == path_ || CreateFolder(statePath_, "state folder", error);
}

bool DataFolder::OpenLog(World& world) const {
  const std::string file = LogFilePath().string();
  if (world.log().OpenFile(file)) return true;
  world.log().Warning(fmt::format("cannot open the log file {}; logging to stderr only", file));
  return false;
}

}  // namespace Engine::Platform
