/*
 * Reads and writes single integers through the preferences StorageManager hands out; on a read,
 * the caller's value serves as the default passed to GetInt.
 */
#include "framework/services/device/detail/SwitchPreferences.h"

#include "engine/io/Preferences.h"
#include "framework/resources/storage/StorageManager.h"

namespace Kestro::Services::detail {

std::int32_t ReadPreference(const std::string& key, std::int32_t value) {
  return Managers::StorageManager::Preferences().GetInt(key, value);
}

void WritePreference(const std::string& key, std::int32_t value) {
  auto& preferences = Managers::StorageManager::Preferences();
  preferences.SetInt(key, value);
  preferences.Save();
}

}  // namespace Kestro::Services::detail
