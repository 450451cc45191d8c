/*
 * Decides which location is shown and supplies its meshes and fog. Initialize loads the location
 * assets, checks them against the colour schemes, blocks and models, and restores the stored
 * progress; the first location is shown once the application has started. PrepareLocation moves
 * the progress on by one when a group of levels is done, and LoadLocationMeshes turns the progress
 * into a location, by list position at first and by a stored random pick after that. That path and
 * ShowLocation both end in Show, which refills the mesh table GetMeshByName reads and raises
 * LocationChanged.
 */
#include "game/generation/world/LocationsManager.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/DataAsset.h"
#include "engine/io/DataError.h"
#include "engine/io/Resources.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/AssetIndex.h"
#include "framework/resources/scenes/MeshesManager.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/generation/data/GenerationLibrary.h"
#include "game/generation/world/ColorSchemeManager.h"
#include "game/generation/world/LevelsManager.h"
#include "game/generation/world/LocationMeshes.h"

namespace Kestro::Application::Managers {

namespace {
// Far above any progress (a location every few levels), far below what could overflow.
constexpr std::int32_t kMaxLocationCount = 1'000'000;
using Kestro::Managers::StorageManager;

// `owned` keeps the assets alive, while `locations` holds plain pointers to them in sorted order,
// so the two must be cleared together. `currentLocation` is null until the first Show.
struct LocationsManagerState {
  // Progress, not a Location::locationIndex: it may run past the end of the list, where
  // lastRandomLocationIndex (a real locationIndex, or -1 for none) decides instead.
  std::int32_t currentLocationIndex = 0;
  std::int32_t lastRandomLocationIndex = -1;
  std::vector<std::unique_ptr<Generation::Location>> owned;
  std::vector<Generation::Location*> locations;
  Generation::Location* currentLocation = nullptr;
  std::unordered_map<std::string, Engine::Render::Mesh*> meshes;
};
LocationsManagerState& Slot() {
  return Runtime::Current().ManagerState<LocationsManagerState>(LocationsManager::bootKey);
}

// Keys the table by location-0 names, so a block asks for the same name in every location. For
// index 2 a model "road_loc_2" is stored as "road_loc_0", and "road_loc_1" is skipped. If two
// models give the same name, the later one wins.
void FillMeshTable(LocationsManagerState& s, std::int32_t index) {
  s.meshes.clear();
  for (Engine::Render::Mesh* mesh : Kestro::Managers::MeshesManager::GetMeshes())
    if (auto name = Generation::LocationMeshName(Kestro::Managers::AssetName(mesh->name), index)) s.meshes[*name] = mesh;
}

void ApplyFog(const Generation::Location& location) {
  auto* renderer = Runtime::Current().world().GetSubsystem<Engine::Render::Renderer>();
  if (!renderer) return;  // headless runs without a renderer keep no fog
  renderer->SetGlobalVector("fogOffset", glm::vec4(location.fogOffset.x, location.fogOffset.y, 0.0f, 0.0f));
  // Each pair goes out as near and span, not near and far: a fogColorLerp of 20 and 60 becomes 20
  // and 40.
  renderer->SetGlobalVector("fogDistances",
                            glm::vec4(location.fogColorLerp.x, location.fogColorLerp.y - location.fogColorLerp.x,
                                      location.fogIntensity.x, location.fogIntensity.y - location.fogIntensity.x));
}

// The lookup comes first, so an unknown index throws with the shown location, its meshes and the
// fog unchanged.
void Show(LocationsManagerState& s, std::int32_t index) {
  Generation::Location* location = nullptr;
  for (Generation::Location* l : s.locations)
    if (l->locationIndex == index) location = l;
  if (!location) throw std::out_of_range(fmt::format("no location with index {}", index));
  FillMeshTable(s, index);
  s.currentLocation = location;
  // Raised after the mesh table and currentLocation are switched, so a subscriber that asks for
  // either gets the new location's.
  Events::LocationChanged().Call(index);
  ApplyFog(*location);
}

// Every static piece of every block must find its mesh in every location: a model named for that
// location, or a model without "loc_" at all.
void CheckBlockMeshes(const std::vector<Generation::Location*>& locations) {
  std::unordered_map<std::string, bool> models;
  for (Engine::Render::Mesh* mesh : Kestro::Managers::MeshesManager::GetMeshes())
    models[Kestro::Managers::AssetName(mesh->name)] = true;
  for (const auto& named : Generation::GenerationLibrary::Current().Blocks()) {
    const auto& statics = named.block->staticGenerationElementsData;
    for (std::size_t i = 0; i < statics.size(); ++i) {
      const std::string& name = statics[i].meshName;
      if (name.empty()) continue;
      // A missing mesh stops the start here, with the block's file and element named; during play
      // GetMeshByName would only return null for it.
      for (const Generation::Location* location : locations) {
        const std::string model = Generation::ModelForLocation(name, location->locationIndex);
        if (!models.count(model))
          throw Engine::IO::DataError(named.file, 0, fmt::format("staticGenerationElementsData[{}].meshName", i),
                                      fmt::format("location {} has no mesh \"{}\" (the model \"{}\" is missing)",
                                                  location->locationIndex, name, model));
      }
    }
  }
}
}  // namespace

// The locations must be loaded and sorted before the checks, and the stored random pick can only
// be tested against the loaded list. Schemes and blocks are read here too, so both must be
// available before this runs.
void LocationsManager::Initialize() {
  LocationsManagerState& s = Slot();
  // The location count only grows (past the last one a random one is drawn): any count from 0 is a
  // progress the game can show; a negative one crashed every boot.
  s.currentLocationIndex = StorageManager::GetIntInRange(currentLocationIndexKey, 0, 0, kMaxLocationCount);
  s.lastRandomLocationIndex = StorageManager::GetIntInRange(lastRandomLocationIndexKey, -1, -1, kMaxLocationCount);
  s.owned.clear();
  s.locations.clear();
  const Engine::IO::Resources& resources = Kestro::Managers::ResourcesContext::Resources();
  for (auto& loaded : Engine::IO::LoadDataAssets(resources, locationsFolder,
                                                  Generation::GenerationLibrary::Current().Context(),
                                                  &Engine::TypeOf<Generation::Location>())) {
    auto* location = static_cast<Generation::Location*>(loaded.asset.get());
    if (location->decorations.empty())
      throw Engine::IO::DataError(resources.DisplayName(resources.Find(loaded.path)), 0, "decorations",
                                  "a location needs at least one decoration block");
    // Ownership moves from the loader to `owned`. The asset itself stays put when the vector
    // grows, so the raw pointer kept in `locations` remains valid.
    s.owned.emplace_back(static_cast<Generation::Location*>(loaded.asset.release()));
    s.locations.push_back(s.owned.back().get());
  }
  // Progress picks by position in this list, so the sort sets the order in which locations are
  // visited.
  std::stable_sort(s.locations.begin(), s.locations.end(),
                   [](const Generation::Location* a, const Generation::Location* b) {
                     return a->locationIndex < b->locationIndex;
                   });
  // Every location is shown in one of its colour schemes.
  for (std::size_t i = 0; i < s.locations.size(); ++i) {
    bool has = false;
    for (const Generation::Scheme* scheme : ColorSchemeManager::GetSchemes())
      if (scheme->locationIndex == s.locations[i]->locationIndex) has = true;
    if (!has)
      throw Engine::IO::DataError(resources.DisplayName(resources.root() / locationsFolder), 0, "locationIndex",
                                  fmt::format("location {} has no colour scheme in ColorSchemes/",
                                              s.locations[i]->locationIndex));
  }
  CheckBlockMeshes(s.locations);
  // A stored random pick must still name a location that exists; else the next one is drawn.
  if (s.lastRandomLocationIndex != -1 &&
      std::none_of(s.locations.begin(), s.locations.end(),
                   [&](const Generation::Location* l) { return l->locationIndex == s.lastRandomLocationIndex; })) {
    Runtime::Current().world().log().Warning(fmt::format(
        "preferences: \"{}\" holds {}, which names no location; drawing another", lastRandomLocationIndexKey,
        s.lastRandomLocationIndex));
    s.lastRandomLocationIndex = -1;
  }
  Kestro::Events::ApplicationStarted() += Subscriber(&LocationsManager::OnApplicationStarted);
}

void LocationsManager::OnApplicationStarted() { LoadLocationMeshes(); }

std::int32_t LocationsManager::levelsPerLocation() { return SettingsManager::application().levelsPerLocation; }

// True on the first level of a new group while the progress still lags behind. With 5 levels per
// location, level 6 gives 5 % 5 == 0 and 0 < 1; once the progress is 1, the same level gives 1 < 1
// and no longer passes. The test for per <= 0 also keeps zero out of the divisions.
bool LocationsManager::IsLocationPassed() {
  const std::int32_t level = LevelsManager::GetCurrentLevel();
  const std::int32_t per = levelsPerLocation();
  if (per <= 0 || level < per) return false;
  return (level - 1) % per == 0 && Slot().currentLocationIndex < (level - 1) / per;
}

void LocationsManager::PrepareLocation() {
  if (!IsLocationPassed()) return;
  LocationsManagerState& s = Slot();
  // Forgets the old pick, so a progress past the list draws again; otherwise LoadLocationMeshes
  // would show the same random location once more.
  s.lastRandomLocationIndex = -1;
  s.currentLocationIndex += 1;
  LoadLocationMeshes();
  StorageManager::SetInt(currentLocationIndexKey, s.currentLocationIndex);
  StorageManager::SetInt(lastRandomLocationIndexKey, s.lastRandomLocationIndex);
  StorageManager::Save();
}

// Shows the location for the current progress. With 4 locations, progress 2 takes the third in
// sorted order, while 4 or more uses the random pick. That pick is drawn once and stored, so later
// calls and launches repeat it until PrepareLocation clears it.
void LocationsManager::LoadLocationMeshes() {
  LocationsManagerState& s = Slot();
  if (s.locations.empty()) return;
  const auto count = static_cast<std::int32_t>(s.locations.size());
  std::int32_t index = s.currentLocationIndex;
  if (index >= count) {
    if (s.lastRandomLocationIndex == -1) {
      // Past the last location: a random one, never the one shown now.
      const std::int32_t shown = s.currentLocation ? s.currentLocation->locationIndex : -1;
      Engine::Random& random = Runtime::Current().world().random();
      std::int32_t drawn = s.locations[static_cast<std::size_t>(random.Range(0, count))]->locationIndex;
      // With a single location there is no other to draw, so the test on count keeps this from
      // looping forever.
      while (count > 1 && drawn == shown)
        drawn = s.locations[static_cast<std::size_t>(random.Range(0, count))]->locationIndex;
      s.lastRandomLocationIndex = drawn;
      StorageManager::SetInt(lastRandomLocationIndexKey, drawn);
      StorageManager::Save();
    }
    index = s.lastRandomLocationIndex;
  } else {
    index = s.locations[static_cast<std::size_t>(index)]->locationIndex;
  }
  Show(s, index);
}

// Leaves the progress and the random pick alone, so the next LoadLocationMeshes goes back to the
// location they name.
void LocationsManager::ShowLocation(std::int32_t index) { Show(Slot(), index); }

Generation::Location* LocationsManager::GetCurrentLocation() { return Slot().currentLocation; }
std::int32_t LocationsManager::GetCurrentLocationIndex() { return Slot().currentLocationIndex; }
std::int32_t LocationsManager::GetLastRandomLocationIndex() { return Slot().lastRandomLocationIndex; }
std::int32_t LocationsManager::GetTotalLocationsCount() { return static_cast<std::int32_t>(Slot().locations.size()); }
const std::vector<Generation::Location*>& LocationsManager::GetLocations() { return Slot().locations; }

Engine::Render::Mesh* LocationsManager::GetMeshByName(const std::string& name) {
  if (name.empty()) return nullptr;
  const auto& meshes = Slot().meshes;
  const auto it = meshes.find(name);
  return it == meshes.end() ? nullptr : it->second;
}

const std::unordered_map<std::string, Engine::Render::Mesh*>& LocationsManager::GetMeshes() { return Slot().meshes; }

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::LocationsManager::bootKey,
                         &Kestro::Application::Managers::LocationsManager::Initialize)
