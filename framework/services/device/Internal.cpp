/*
 * Answers who the running application is by trying sources in order: the identity record set by
 * the application comes first, then a fallback from the settings, the build record or the
 * platform. The identity and the slots both live in the current Runtime.
 */
#include "framework/services/device/Internal.h"

#include <system_error>

#include "engine/platform/DataFolder.h"
#include "framework/core/Runtime.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/services/Build.h"

namespace Kestro::Services {

Internal::Slots& Internal::slots() { return Runtime::Current().Slot<Slots>(); }
Internal::Identity& Internal::identity() { return Runtime::Current().Slot<Identity>(); }

std::string Internal::GetApplicationID() { return Managers::SettingsManager::settings().meta.index; }

std::string Internal::GetPackageName() {
  const auto& name = identity().packageName;
  return name.empty() ? GetApplicationID() : name;
}

std::string Internal::GetVersion() {
  // For example, an empty identity version with a build record of "1.2" gives "1.2"; with neither,
  // the result is empty text.
  const auto& version = identity().version;
  if (!version.empty()) return version;
  const auto& info = Build::info();
  return info ? info->version : std::string();
}

std::string Internal::GetBuild() {
  const auto& getBuild = slots().getBuild;
  return getBuild ? getBuild() : std::string();
}

std::string Internal::GetStoreLink() {
  const auto& getStoreLink = slots().getStoreLink;
  return getStoreLink ? getStoreLink() : std::string();
}

std::filesystem::path Internal::GetPersistentDataPath() {
  auto path = identity().persistentDataPath;
  if (path.empty()) {
    const auto resolved = Engine::Platform::DataFolder::Resolve("");
    path = resolved ? *resolved : std::filesystem::temp_directory_path() / "kestro";
  }
  // The error code keeps a failed creation from throwing. The path is returned either way, so a
  // caller learns of the failure when it uses the folder.
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
  return path;
}

}  // namespace Kestro::Services
