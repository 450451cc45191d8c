/*
 * Loads the settings folder once per runtime and answers lookups from the result. Initialize takes
 * the runtime's slot and runs Load, which builds everything in locals, moves it into the shared
 * state and then enables the assets. The lookups go through Loaded, which fetches that state under
 * the boot key and throws unless the load succeeded. SetResourceRoot and GetResources use the slot
 * directly, so they need no finished load; a root has to be set before loading to decide which
 * files are read.
 */
#include "framework/resources/settings/SettingsManager.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/DataAsset.h"
#include "engine/io/ReadContext.h"
#include "engine/io/Resources.h"
#include "framework/core/BootTable.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Runtime.h"
#include "framework/resources/audio/AudioAssets.h"
#include "framework/resources/settings/TextReading.h"

namespace Kestro::Managers {

using Kestro::Settings::BaseSettings;

namespace {

// The assets vector owns the objects; both lookup tables hold plain pointers into it, so an asset
// must not be removed from one without the others.
struct SettingsManagerState {
  std::optional<Engine::IO::Resources> resources;
  bool loaded = false;
  std::string failure;  // why the initialiser failed, once it has
  // The clips and mixer groups the assets point at; declared first so it outlives them.
  std::unique_ptr<Kestro::Audio::AudioAssets> audio;
  std::vector<std::unique_ptr<BaseSettings>> assets;  // load order
  std::map<std::string, BaseSettings*> settingsByFilename;
  std::vector<std::pair<const Engine::TypeInfo*, BaseSettings*>> settingsByType;  // insertion order
  Kestro::Settings::Settings settings;

  // Runs before the members are destroyed, so each asset still has its clips and its neighbours
  // while it shuts down.
  ~SettingsManagerState() {
    for (auto& asset : assets) asset->OnDisable();
  }
};

SettingsManagerState& Slot() { return Runtime::Current().Slot<SettingsManagerState>(); }

// Creates the resources on first request, so a root set before loading lands in the same object
// that Load later reads from.
Engine::IO::Resources& ResourcesOf(SettingsManagerState& state) {
  if (!state.resources) state.resources.emplace();
  return *state.resources;
}

[[noreturn]] void ThrowUnusable(const SettingsManagerState& state) {
  throw Exceptions::Exception(state.failure.empty() ? "SettingsManager is not initialised."
                                                    : "SettingsManager failed to initialise: " + state.failure);
}

SettingsManagerState& Loaded() {
  // Uses the key that the initialiser at the end of the file is registered under. Initialize
  // itself takes Slot instead, because the check below would reject a state that is still being
  // loaded.
  SettingsManagerState& state = Runtime::Current().ManagerState<SettingsManagerState>(SettingsManager::bootKey);
  if (!state.loaded) ThrowUnusable(state);
  return state;
}

bool IsDataFile(const std::filesystem::path& file) {
  // Only the last extension counts, so "settings.music.yaml" gives ".yaml". The comparison is
  // case-sensitive: ".YAML" is passed over.
  const std::string ext = file.extension().string();
  return ext == ".yaml" || ext == ".yml" || ext == ".json";
}

// "Settings/settings.music" becomes "settings.music"; a path without a slash is returned whole.
std::string AssetName(const std::string& resourcePath) {
  const auto slash = resourcePath.rfind('/');
  return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}

[[noreturn]] void Duplicate(const std::string& key, const std::string& first, const std::string& second) {
  throw std::invalid_argument(
      fmt::format("An item with the same key has already been added. Key: {} ({} and {})", key, first, second));
}

// The files of the folder that are tables read by their own readers, not settings assets.
bool IsTable(const std::string& name) {
  // Whole names are compared, so "settings" is skipped while "settings.music" is still loaded as
  // an asset.
  for (const char* table : {"settings", "layers", "physics", "api", "publisher"})
    if (name == table) return true;
  return false;
}

void Load(SettingsManagerState& state) {
  const Engine::IO::Resources& resources = ResourcesOf(state);
  const Engine::TypeInfo& base = Engine::TypeOf<BaseSettings>();

  // Everything is read before the state changes, so a failure leaves nothing half-loaded.
  auto audio = std::make_unique<Kestro::Audio::AudioAssets>(resources.root());
  // One context serves all assets, and the resolvers have to be in it before the first asset is
  // read, since assets refer to audio objects.
  Engine::IO::ReadContext context;
  audio->AddResolvers(context);
  std::vector<std::unique_ptr<BaseSettings>> assets;
  std::map<std::string, BaseSettings*> byFilename;
  std::vector<std::pair<const Engine::TypeInfo*, BaseSettings*>> byType;
  std::map<const BaseSettings*, std::string> files;  // for messages
  // The order of this listing becomes the load order, which decides which asset a lookup by base
  // class returns.
  for (const Engine::IO::ResourceEntry& entry : resources.List(SettingsManager::settingsDirectoryPath)) {
    if (!IsDataFile(entry.file)) continue;
    const std::string name = AssetName(entry.path);
    if (IsTable(name)) continue;
    // Every other file is an asset; one that lost its class is damaged, not something to skip.
    const Engine::IO::DataDocument doc = resources.LoadDataFile(entry.file);
    // Passing the base type states which class the asset must derive from; the static_cast below
    // relies on it.
    std::unique_ptr<Engine::Reflected> made = Engine::IO::ReadDataAsset(doc, context, &base);
    std::unique_ptr<BaseSettings> asset(static_cast<BaseSettings*>(made.release()));
    const Engine::TypeInfo* type = &asset->GetType();
    // Checked before inserting, because emplace would silently keep the first entry. Files such as
    // "settings.music.yaml" and "settings.music.json" collide here.
    if (const auto same = byFilename.find(name); same != byFilename.end()) Duplicate(name, files[same->second], doc.file);
    // Only identical classes clash; a class and its subclass may both be loaded.
    for (const auto& [known, other] : byType)
      if (known == type) Duplicate(type->fullName, files[other], doc.file);
    files[asset.get()] = doc.file;
    byFilename.emplace(name, asset.get());
    byType.emplace_back(type, asset.get());
    // Moving the unique_ptr leaves the object where it is, so the pointers stored in the three
    // maps and lists above stay valid.
    assets.push_back(std::move(asset));
  }

  // Starts from the defaults in the struct, so switches the text leaves out stay false and lists
  // stay empty.
  Kestro::Settings::Settings settings;
  Kestro::Settings::ReadKnownFields(resources.LoadYaml(SettingsManager::settingsFilePath),
                                    Engine::TypeOf<Kestro::Settings::Settings>(), &settings);

  state.audio = std::move(audio);
  state.assets = std::move(assets);
  state.settingsByFilename = std::move(byFilename);
  state.settingsByType = std::move(byType);
  state.settings = std::move(settings);
  // Set before the assets are enabled, so the flag already reads true while OnEnable runs.
  state.loaded = true;
  for (auto& asset : state.assets) asset->OnEnable();
}

}  // namespace

void SettingsManager::Initialize() {
  SettingsManagerState& state = Slot();
  if (state.loaded) return;
  // Later calls get the stored text in an Exceptions::Exception, whatever type the first failure
  // had.
  if (!state.failure.empty()) ThrowUnusable(state);  // a failed load is not retried in this run
  try {
    Load(state);
  } catch (const std::exception& error) {
    state.failure = error.what();
    // Rethrows the original object, so the first caller can still catch it by its own type.
    throw;
  }
  // One touch is all the engine reports, so there is no multi-touch to turn off.
  Runtime::Current().world().time().targetFrameRate = 60;
}

BaseSettings& SettingsManager::GetSettingsByType(const Engine::TypeInfo& type) {
  SettingsManagerState& state = Loaded();
  // The exact pass has to finish first. With a subclass of Application loaded before a plain
  // Application, asking for Application returns the plain one; a single IsA pass would return the
  // subclass.
  for (const auto& [known, asset] : state.settingsByType)
    if (known == &type) return *asset;
  for (const auto& [known, asset] : state.settingsByType)
    if (known->IsA(type)) return *asset;
  throw std::out_of_range(type.fullName + " was not present in the dictionary");
}

BaseSettings& SettingsManager::GetSettings(const std::string& filename) {
  SettingsManagerState& state = Loaded();
  // Uses find because operator[] would insert a null entry for an unknown name into the shared
  // map.
  const auto it = state.settingsByFilename.find(filename);
  if (it == state.settingsByFilename.end())
    throw std::out_of_range(fmt::format("The given key '{}' was not present in the dictionary.", filename));
  return *it->second;
}

// Hands out the live map, not a copy; the assets stay owned by the runtime's state.
const std::map<std::string, BaseSettings*>& SettingsManager::GetSettings() { return Loaded().settingsByFilename; }

const std::string& SettingsManager::GetServicesLeaderboardID(int index) {
  const std::vector<std::string>& ids = Loaded().settings.services.leaderboards;
  // With three identifiers, 0 to 2 pass, while -1 and 3 throw. The sign is tested before the cast
  // to an unsigned type.
  if (index < 0 || static_cast<std::size_t>(index) >= ids.size())
    throw std::out_of_range(fmt::format("Index was out of range: {} (leaderboards: {})", index, ids.size()));
  return ids[static_cast<std::size_t>(index)];
}

Kestro::Settings::Settings& SettingsManager::settings() { return Loaded().settings; }

void SettingsManager::SetResourceRoot(std::filesystem::path root) { ResourcesOf(Slot()).SetRoot(std::move(root)); }

const Engine::IO::Resources& SettingsManager::GetResources() { return ResourcesOf(Slot()); }

}  // namespace Kestro::Managers

KESTRO_CLASS_INITIALISER(Kestro::Managers::SettingsManager::bootKey, &Kestro::Managers::SettingsManager::Initialize)
