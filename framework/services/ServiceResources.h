#pragma once
// Where the service facades read their settings files from: the asset folder and, before it, the
// folder of assets the build generates (the build record). Kept on the Runtime; tests and tools
// point both elsewhere.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/DataNode.h"

namespace Kestro::Services {

struct ServiceResourceRoots {
  std::filesystem::path assets;     // the resource root
  std::filesystem::path generated;  // generated assets; empty when the build made none
};

class ServiceResources {
 public:
  // The roots of the running runtime. Until set: the world's resource root (the app adds one),
  // else the settings manager's, and the build tree's generated assets.
  static ServiceResourceRoots Roots();
  static void SetRoots(ServiceResourceRoots roots);
  // The generated-assets folder this build writes ("" when unknown).
  static std::filesystem::path DefaultGeneratedRoot();

  // The YAML resource at `path` (no extension), generated assets first; nullopt when neither has
  // it. Bad YAML throws Engine::IO::DataError naming the file and line.
  static std::optional<Engine::IO::DataDocument> LoadYaml(std::string_view path);
};

}  // namespace Kestro::Services
