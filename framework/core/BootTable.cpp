/*
 * Holds the fixed order in which classes boot and the map from a class's key to its initialiser
 * and state-method table. Registration is checked against the order, so an unknown key or a second
 * registration throws. Lookups consult the map alone.
 */
#include "framework/core/BootTable.h"

#include <array>
#include <stdexcept>

namespace Kestro {

namespace {

// The order of the rows is the order of boot, so moving one changes which classes are ready before
// it. The size is spelled out: a row too many fails to compile, but a row too few leaves a
// trailing entry with null strings, so change the number together with the rows. Short names
// repeat ("State" and "SettingsManager" each occur twice), so only the full key identifies a
// class. Being constexpr, the array is ready before any registration runs during static
// initialisation.
constexpr std::array<BootEntry, 73> kBootOrder{{
    // framework classes marked for initialisation at start-up
    {"Kestro.Services.Ad", "Ad"},
    {"Kestro.Services.Banner", "Banner"},
    {"Kestro.Services.Incentivized", "Incentivized"},
    {"Kestro.Services.Interstitial", "Interstitial"},
    {"Kestro.Services.Promotion", "Promotion"},
    {"Kestro.Services.Square", "Square"},
    {"Kestro.Services.Alert", "Alert"},
    {"Kestro.Services.Analytics", "Analytics"},
    {"Kestro.Services.Build", "Build"},
    {"Kestro.Services.Develop", "Develop"},
    {"Kestro.Services.Gyroscope", "Gyroscope"},
    {"Kestro.Services.Music", "Music"},
    {"Kestro.Services.Prompt", "Prompt"},
    {"Kestro.Services.Services", "Services"},
    {"Kestro.Services.Share", "Share"},
    {"Kestro.Services.Sound", "Sound"},
    {"Kestro.Services.Vibration", "Vibration"},
    // framework managers
    {"Kestro.Managers.AudioManager", "AudioManager"},
    {"Kestro.Managers.CameraManager", "CameraManager"},
    {"Kestro.Managers.CanvasManager", "CanvasManager"},
    {"Kestro.Managers.DependenciesManager", "DependenciesManager"},
    {"Kestro.Managers.MaterialsManager", "MaterialsManager"},
    {"Kestro.Managers.MeshesManager", "MeshesManager"},
    {"Kestro.Managers.PoolsManager", "PoolsManager"},
    {"Kestro.Managers.TemplatesManager", "TemplatesManager"},
    {"Kestro.Managers.ScenesManager", "ScenesManager"},
    {"Kestro.Managers.SettingsManager", "SettingsManager"},
    {"Kestro.Managers.SpritesManager", "SpritesManager"},
    {"Kestro.Managers.StorageManager", "StorageManager"},
    {"Kestro.Managers.TweensManager", "TweensManager"},
    // game managers and their nested types
    {"Kestro.Application.Managers.AdManager", "AdManager"},
    {"Kestro.Application.Managers.AnalyticsManager", "AnalyticsManager"},
    {"Kestro.Application.Managers.BotsManager", "BotsManager"},
    {"Kestro.Application.Managers.CharactersManager", "CharactersManager"},
    {"Kestro.Application.Managers.ChestRewardsManager", "ChestRewardsManager"},
    {"Kestro.Application.Managers.ChestRewardsManager.Reward", "Reward"},
    {"Kestro.Application.Managers.ChestRewardsManager.Reward.Type", "Type"},
    {"Kestro.Application.Managers.ColorSchemeManager", "ColorSchemeManager"},
    {"Kestro.Application.Managers.CounterManager", "CounterManager"},
    {"Kestro.Application.Managers.CounterManager.Score", "Score"},
    {"Kestro.Application.Managers.CounterManager.Values", "Values"},
    {"Kestro.Application.Managers.DataManager", "DataManager"},
    {"Kestro.Application.Managers.ElementsManager", "ElementsManager"},
    {"Kestro.Application.Managers.FormatManager", "FormatManager"},
    {"Kestro.Application.Managers.GenerationManager", "GenerationManager"},
    {"Kestro.Application.Managers.InputManager", "InputManager"},
    {"Kestro.Application.Managers.ItemsManager", "ItemsManager"},
    {"Kestro.Application.Managers.ItemsManager.ItemType", "ItemType"},
    {"Kestro.Application.Managers.ItemsManager.UnlockType", "UnlockType"},
    {"Kestro.Application.Managers.ItemsManager.ItemCell", "ItemCell"},
    {"Kestro.Application.Managers.ItemsManager.ItemCell.State", "State"},
    {"Kestro.Application.Managers.ItemsManager.ItemCellData", "ItemCellData"},
    {"Kestro.Application.Managers.ItemsManager.StoreData", "StoreData"},
    {"Kestro.Application.Managers.KeysManager", "KeysManager"},
    {"Kestro.Application.Managers.LevelsManager", "LevelsManager"},
    {"Kestro.Application.Managers.LocationsManager", "LocationsManager"},
    {"Kestro.Application.Managers.LuckyBoxManager", "LuckyBoxManager"},
    {"Kestro.Application.Managers.ModelsRendererManager", "ModelsRendererManager"},
    {"Kestro.Application.Managers.MusicManager", "MusicManager"},
    {"Kestro.Application.Managers.PerfectModeManager", "PerfectModeManager"},
    {"Kestro.Application.Managers.PlayerManager", "PlayerManager"},
    {"Kestro.Application.Managers.PreFinishManager", "PreFinishManager"},
    {"Kestro.Application.Managers.RingManager", "RingManager"},
    {"Kestro.Application.Managers.SceneManager", "SceneManager"},
    {"Kestro.Application.Managers.SettingsManager", "SettingsManager"},
    {"Kestro.Application.Managers.ShaderManager", "ShaderManager"},
    {"Kestro.Application.Managers.SoundManager", "SoundManager"},
    {"Kestro.Application.Managers.SoundManager.CharacterReference", "CharacterReference"},
    {"Kestro.Application.Managers.StatesManager", "StatesManager"},
    {"Kestro.Application.Managers.StatesManager.State", "State"},
    {"Kestro.Application.Managers.TimeManager", "TimeManager"},
    {"Kestro.Application.Managers.TutorialManager", "TutorialManager"},
    {"Kestro.Application.Managers.VibrationManager", "VibrationManager"},
}};

}  // namespace

// The span points into static storage, so it stays valid for the whole run.
std::span<const BootEntry> BootOrder() { return kBootOrder; }

// A function-local static is built on first use, so registrars in other source files can reach the
// table during static initialisation, whose order across files is not fixed.
ClassInitialisers& ClassInitialisers::Global() {
  static ClassInitialisers table;  // filled by static registration before main, read-only afterwards
  return table;
}

// Registrars call this from static constructors, where an uncaught exception ends the program
// before main. A mistyped key therefore shows at launch, not as a class that silently stays
// uninitialised.
void ClassInitialisers::Register(std::string key, Initialiser initialiser, MethodTable stateMethods) {
  bool known = false;
  // One side of the comparison is a std::string, so the characters are compared and not the
  // pointers.
  for (const auto& entry : kBootOrder) known = known || key == entry.key;
  if (!known) throw std::logic_error("No boot entry is named " + key);
  // An existing entry is left as it was, so the first registration stands. The message takes the
  // key from the iterator because the argument may already have been moved from.
  auto [it, inserted] = entries_.emplace(std::move(key), Entry{initialiser, stateMethods});
  if (!inserted) throw std::logic_error("A class initialiser is already registered for " + it->first);
}

// Null is an ordinary answer here, so callers must test for it. The pointer stays valid when more
// entries are added, since an unordered_map does not move its elements on a rehash.
const ClassInitialisers::Entry* ClassInitialisers::Find(std::string_view key) const {
  // The map's default hash accepts only std::string, so the view is copied into one for each
  // lookup.
  auto it = entries_.find(std::string(key));
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace Kestro
