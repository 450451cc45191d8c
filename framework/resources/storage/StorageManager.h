#pragma once
// The flat key-value store of the player's progress and the device switches. Static-looking entry
// points over the engine preferences the running Runtime is bound to: one store for the framework
// and the game, shared with the runtime's IKeyValueStore (Times) through an adapter.
//
// Every operation acts on the store at once; Save() flushes to disk. Reads never fail: an absent
// key, or one stored with another kind, yields the caller's default. Booleans are integers: 1 is
// true, anything else stored reads as false.
//
// Binding: the application opens the preferences file in its data folder with Open(path) (or
// binds one it owns with Bind). Until then the runtime uses a private in-memory store, made on
// first use, so tests and tools need no file. Binding replaces the runtime's IKeyValueStore, so
// bind before anything writes through it (the app opens its file right after making the runtime;
// the boot's StorageManager entry binds the in-memory default at the latest).
#include <cstdint>
#include <memory>
#include <string>

namespace Engine::IO {
class Preferences;
}

namespace Kestro::Managers {

class StorageManager {
 public:
  static constexpr const char* bootKey = "Kestro.Managers.StorageManager";
  // The database's file name inside the data folder.
  static constexpr const char* preferencesFileName = "preferences.db";

  static std::int32_t GetInt(const std::string& key, std::int32_t value = 0);
  // The stored integer when it lies in [min, max]; otherwise `value`, with one log line naming the
  // key (a save edited by hand or damaged must not crash a boot or be kept).
  static std::int32_t GetIntInRange(const std::string& key, std::int32_t value, std::int32_t min, std::int32_t max);
  static float GetFloat(const std::string& key, float value = 0.0f);
  static std::string GetString(const std::string& key, const std::string& value = "");
  static bool GetBool(const std::string& key, bool value = false);

  static void SetInt(const std::string& key, std::int32_t value);
  static void SetFloat(const std::string& key, float value);
  static void SetBool(const std::string& key, bool value);
  static void SetString(const std::string& key, const std::string& value);

  // The stored integer (0 when absent) plus / minus `value`, kept inside the 32-bit range.
  static void IncreaseInt(const std::string& key, std::int32_t value);
  static void DecreaseInt(const std::string& key, std::int32_t value);

  static void Remove(const std::string& key);
  // Flushes every pending write to durable storage.
  static void Save();
  // Deletes every key, then flushes.
  static void Clear();

  // Opens (or creates) the preferences database at `path` and binds the running runtime to it;
  // the runtime owns it from then on. A bad file is handled by the preferences (moved aside).
  static void Open(const std::string& path);
  // Binds the running runtime to preferences the caller owns; they must outlive the runtime.
  static void Bind(Engine::IO::Preferences& preferences);
  // The preferences in use (the in-memory default when nothing was bound).
  static Engine::IO::Preferences& Preferences();

  // Class initialiser: makes sure the runtime's store is the bound one.
  static void Initialize();
};

}  // namespace Kestro::Managers
