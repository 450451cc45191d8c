/*
 * Forwards every key-value call unchanged to the engine preferences given at construction. Nothing
 * is cached or converted on the way, so a value written here is visible to code that uses the same
 * preferences directly, and the other way round.
 */
#include "framework/resources/storage/PreferencesKeyValueStore.h"

#include "engine/io/Preferences.h"

namespace Kestro::Managers {

std::int32_t PreferencesKeyValueStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
  return preferences_.GetInt(key, defaultValue);
}
void PreferencesKeyValueStore::SetInt(const std::string& key, std::int32_t value) { preferences_.SetInt(key, value); }
float PreferencesKeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
  return preferences_.GetFloat(key, defaultValue);
}
void PreferencesKeyValueStore::SetFloat(const std::string& key, float value) { preferences_.SetFloat(key, value); }
std::string PreferencesKeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
  return preferences_.GetString(key, defaultValue);
}
void PreferencesKeyValueStore::SetString(const std::string& key, const std::string& value) {
  preferences_.SetString(key, value);
}
bool PreferencesKeyValueStore::HasKey(const std::string& key) const { return preferences_.HasKey(key); }
void PreferencesKeyValueStore::DeleteKey(const std::string& key) { preferences_.DeleteKey(key); }
// The setters and DeleteKey do not call this themselves; a caller that wants the values saved at a
// given moment has to ask for it.
void PreferencesKeyValueStore::Save() { preferences_.Save(); }

}  // namespace Kestro::Managers
