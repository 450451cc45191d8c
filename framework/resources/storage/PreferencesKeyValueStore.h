/*
 * Adapts engine preferences to the framework's key-value interface by holding a reference to them.
 */
#pragma once
// The runtime's IKeyValueStore on the engine preferences, so time stamps and the managers'
// values live in one store.
#include "framework/core/KeyValueStore.h"

namespace Engine::IO {
class Preferences;
}

namespace Kestro::Managers {

class PreferencesKeyValueStore final : public IKeyValueStore {
 public:
  // The preferences are borrowed, so they must outlive this adapter.
  explicit PreferencesKeyValueStore(Engine::IO::Preferences& preferences) : preferences_(preferences) {}

  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const override;
  void SetInt(const std::string& key, std::int32_t value) override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  void SetFloat(const std::string& key, float value) override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void Save() override;

  Engine::IO::Preferences& preferences() const { return preferences_; }

 private:
  // A reference cannot be pointed elsewhere, which is why StorageManager installs a new adapter
  // whenever it switches stores.
  Engine::IO::Preferences& preferences_;
};

}  // namespace Kestro::Managers
