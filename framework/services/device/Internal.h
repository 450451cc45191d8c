#pragma once
// The application's identity: its store id (the settings' meta index), the platform's application
// identifier and version, its build number and store link, and the folder where it keeps the
// player's files (shared pictures are written there).
#include <filesystem>
#include <functional>
#include <string>

namespace Kestro::Services {

class Internal {
 public:
  struct Slots {
    std::function<std::string()> getStoreLink;
    std::function<std::string()> getBuild;
  };
  static Slots& slots();

  // What the platform says about the running application; set by the application (or a test).
  // An empty package name reads as the application id, an empty version as the build record's.
  struct Identity {
    std::string packageName;
    std::string version;
    std::filesystem::path persistentDataPath;  // empty: the user's data folder
  };
  static Identity& identity();

  static std::string GetApplicationID();
  static std::string GetPackageName();
  static std::string GetVersion();
  // The slots' answers; empty text while a slot is empty.
  static std::string GetBuild();
  static std::string GetStoreLink();
  // The persistent data folder (made when missing).
  static std::filesystem::path GetPersistentDataPath();
};

}  // namespace Kestro::Services
