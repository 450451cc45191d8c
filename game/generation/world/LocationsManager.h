#pragma once
// Groups levels into locations. Every `levelsPerLocation` levels the game moves on to the next
// location (its decoration blocks, its track meshes, its fog); past the last one it shows a
// randomly drawn location, drawn anew at every later change. The mesh table holds the shown
// location's track meshes under their location-0 names.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/generation/world/Location.h"

namespace Engine::Render {
class Mesh;
}  // namespace Engine::Render

namespace Kestro::Application::Managers {

class LocationsManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.LocationsManager";
  static constexpr const char* locationsFolder = "Locations";
  static constexpr const char* currentLocationIndexKey = "currentLocationIndex";
  static constexpr const char* lastRandomLocationIndexKey = "lastSavedLocationIndex";
  LocationsManager() = delete;

  // Called by the levels manager at every reset: moves on when the level being prepared starts a
  // new location.
  static void PrepareLocation();
  static bool IsLocationPassed();
  static Generation::Location* GetCurrentLocation();
  static std::int32_t GetCurrentLocationIndex();
  static std::int32_t GetLastRandomLocationIndex();
  static std::int32_t GetTotalLocationsCount();
  static const std::vector<Generation::Location*>& GetLocations();
  static std::int32_t levelsPerLocation();
  // The current location's track mesh of that location-independent name; none for "" or a name
  // the location does not supply.
  static Engine::Render::Mesh* GetMeshByName(const std::string& name);
  static const std::unordered_map<std::string, Engine::Render::Mesh*>& GetMeshes();

  // Fills the mesh table and the fog for the location to show, and raises LocationChanged.
  static void LoadLocationMeshes();
  // Shows location `index` whatever the stored progress says (the level check and tools).
  static void ShowLocation(std::int32_t index);

  // The class initialiser: reads the stored indexes and loads the locations.
  static void Initialize();

 private:
  static void OnApplicationStarted();
};

}  // namespace Kestro::Application::Managers
