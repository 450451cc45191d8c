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
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return std::nullopt;
  if (found->pw_dir[0] != '/') return std::nullopt;
  return fs::path(found->pw_dir);
}

}  // namespace

std::optional<fs::path> DataFolder::Resolve(const std::string& overridePath) {
  const char* home = std::getenv("HOME");
  std::string homeText;
  if (!home || !*home) {
    if (auto fromDatabase = HomeFromPasswordDatabase()) homeText = fromDatabase->string();
    home = homeText.empty() ? nullptr : homeText.c_str();
  }
  return Resolve(overridePath, std::getenv("XDG_DATA_HOME"), home);
}

std::optional<fs::path> DataFolder::Resolve(const std::string& overridePath, const char* xdgDataHome,
                                            const char* home) {
  if (!overridePath.empty()) return fs::absolute(overridePath).lexically_normal();
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (xdgDataHome && xdgDataHome[0] == '/') return fs::path(xdgDataHome) / "kestro";
  if (home && home[0] == '/') return fs::path(home) / ".local" / "share" / "kestro";
  return std::nullopt;
}

bool DataFolder::Create(std::string& error) const {
  std::error_code ec;
  fs::create_directories(path_, ec);
  if (ec) {
    error = fmt::format("cannot create the data folder {}: {}", path_.string(), ec.message());
    return false;
  }
  if (!fs::is_directory(path_, ec)) {
    error = fmt::format("the data folder {} is not a folder", path_.string());
    return false;
  }
  if (access(path_.c_str(), W_OK | X_OK) != 0) {
    error = fmt::format("the data folder {} is not writable", path_.string());
    return false;
  }
  return true;
}

bool DataFolder::OpenLog(World& world) const {
  const std::string file = LogFilePath().string();
  if (world.log().OpenFile(file)) return true;
  world.log().Warning(fmt::format("cannot open the log file {}; logging to stderr only", file));
  return false;
}

}  // namespace Engine::Platform
