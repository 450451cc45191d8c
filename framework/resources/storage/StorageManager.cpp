/*
 * Routes each static storage call to the engine preferences bound to the current Runtime. That
 * binding sits in a per-runtime slot, so a call made under another runtime reaches that runtime's
 * store. Open and Bind choose the store explicitly; otherwise the first access creates an
 * in-memory one. Every choice goes through Use, which keeps the static entry points and the
 * runtime's key-value adapter on the same preferences.
 */
#include "framework/resources/storage/StorageManager.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Subsystem.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/PreferencesKeyValueStore.h"

namespace Kestro::Managers {

namespace {

// Preferences the runtime owns live in the World, so they are flushed and closed while the
// world's log (which they report to) still exists.
class OwnedPreferences final : public Engine::Subsystem {
 public:
  std::unique_ptr<Engine::IO::Preferences> preferences;
};

// The runtime's store: the preferences in use, and the holder of those the runtime owns.
struct StorageState {
  // Not an owner: the World holds the subsystem. Null until the runtime first has preferences of
  // its own to keep.
  OwnedPreferences* owned = nullptr;
  // Points either into the holder or at preferences the caller owns through Bind; null only before
  // the first binding.
  Engine::IO::Preferences* preferences = nullptr;
};

OwnedPreferences& Holder(Runtime& runtime, StorageState& state) {
  if (!state.owned) state.owned = &runtime.world().AddSubsystem<OwnedPreferences>();
  return *state.owned;
}

// Both routes to the data change together here; updating just one would split reads and writes
// between two stores.
void Use(Runtime& runtime, StorageState& state, Engine::IO::Preferences& preferences) {
  state.preferences = &preferences;
  runtime.SetKeyValueStore(std::make_unique<PreferencesKeyValueStore>(preferences));
}

Engine::IO::Preferences& Store() {
  Runtime& runtime = Runtime::Current();
  StorageState& state = runtime.Slot<StorageState>();
  if (!state.preferences) {
    OwnedPreferences& holder = Holder(runtime, state);
    holder.preferences = Engine::IO::Preferences::OpenInMemory(runtime.world().log());
    Use(runtime, state, *holder.preferences);
  }
  return *state.preferences;
}

// The argument is 64-bit so that a sum can leave the 32-bit range before it is cut back:
// 2147483647 + 1 arrives as 2147483648 and returns 2147483647.
std::int32_t Clamped(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t StorageManager::GetInt(const std::string& key, std::int32_t value) { return Store().GetInt(key, value); }

std::int32_t StorageManager::GetIntInRange(const std::string& key, std::int32_t value, std::int32_t min,
                                           std::int32_t max) {
  // The default passes through the range check too: with an absent key, value -1 and range 0 to
  // 10, the warning is logged and -1 is still returned. The stored entry is not rewritten, so a
  // bad one warns on each read.
  const std::int32_t stored = Store().GetInt(key, value);
  if (stored >= min && stored <= max) return stored;
  Runtime::Current().world().log().Warning(
      fmt::format("preferences: \"{}\" holds {}, outside {} to {}; using {}", key, stored, min, max, value));
  return value;
}
float StorageManager::GetFloat(const std::string& key, float value) { return Store().GetFloat(key, value); }
std::string StorageManager::GetString(const std::string& key, const std::string& value) {
  return Store().GetString(key, value);
}
bool StorageManager::GetBool(const std::string& key, bool value) { return Store().GetInt(key, value ? 1 : 0) == 1; }

void StorageManager::SetInt(const std::string& key, std::int32_t value) { Store().SetInt(key, value); }
void StorageManager::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void StorageManager::SetBool(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }
void StorageManager::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }

// Saturating: a counter pushed past the 32-bit range stays at its end instead of changing sign.
void StorageManager::IncreaseInt(const std::string& key, std::int32_t value) {
  Engine::IO::Preferences& store = Store();
  store.SetInt(key, Clamped(static_cast<std::int64_t>(store.GetInt(key, 0)) + value));
}
void StorageManager::DecreaseInt(const std::string& key, std::int32_t value) {
  Engine::IO::Preferences& store = Store();
  // Widening before subtracting also covers a negative amount: 0 minus -2147483648 is 2147483648,
  // which clamps to 2147483647.
  store.SetInt(key, Clamped(static_cast<std::int64_t>(store.GetInt(key, 0)) - value));
}

void StorageManager::Remove(const std::string& key) { Store().DeleteKey(key); }
void StorageManager::Save() { Store().Save(); }
void StorageManager::Clear() {
  Engine::IO::Preferences& store = Store();
  store.DeleteAll();
  store.Save();
}

void StorageManager::Open(const std::string& path) {
  Runtime& runtime = Runtime::Current();
  StorageState& state = runtime.Slot<StorageState>();
  // Held in a local first, so the previous store stays bound until the new one exists.
  auto opened = Engine::IO::Preferences::Open(path, runtime.world().log());
  Use(runtime, state, *opened);
  // After the adapter moved over: the old store is no longer used.
  Holder(runtime, state).preferences = std::move(opened);
}

void StorageManager::Bind(Engine::IO::Preferences& preferences) {
  Runtime& runtime = Runtime::Current();
  StorageState& state = runtime.Slot<StorageState>();
  // Rebinding comes before the reset, so neither the slot nor the adapter still refers to the
  // owned store when it is destroyed.
  Use(runtime, state, preferences);
  if (state.owned) state.owned->preferences.reset();
}

Engine::IO::Preferences& StorageManager::Preferences() { return Store(); }

// Called for its side effect: an earlier Open or Bind is left as it is.
void StorageManager::Initialize() { (void)Store(); }

}  // namespace Kestro::Managers

KESTRO_CLASS_INITIALISER(Kestro::Managers::StorageManager::bootKey, &Kestro::Managers::StorageManager::Initialize)
