/*
 * Typed reads of the in-memory store, which all go through one lookup helper.
 */
#include "framework/core/KeyValueStore.h"

namespace Kestro {

namespace {
template <class T, class Map, class D>
T Read(const Map& values, const std::string& key, const D& defaultValue) {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  // No conversion takes place between kinds: after SetInt("n", 3), GetFloat("n", 1.0f) returns
  // 1.0f, just as it would for a missing key.
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}
}  // namespace

std::int32_t MemoryKeyValueStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
  return Read<std::int32_t>(values_, key, defaultValue);
}
float MemoryKeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
  return Read<float>(values_, key, defaultValue);
}
std::string MemoryKeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
  return Read<std::string>(values_, key, defaultValue);
}

}  // namespace Kestro
