#pragma once
// The location (track meshes and colours) levels are grouped into. For now only the stored index
// of the current location, read when the class is initialised; advancing it comes with the track.
#include <cstdint>
#include <string>

namespace Engine::Render {
class Mesh;
}  // namespace Engine::Render

namespace Kestro::Application::Managers {

class LocationsManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.LocationsManager";
  static constexpr const char* currentLocationIndexKey = "currentLocationIndex";
  static constexpr const char* lastRandomLocationIndexKey = "lastSavedLocationIndex";
  LocationsManager() = delete;

  static std::int32_t GetCurrentLocationIndex();
  // The current location's track mesh of that location-independent name; none for "" or a name
  // the location does not supply.
  static Engine::Render::Mesh* GetMeshByName(const std::string& name);

  // The class initialiser: reads the stored indexes.
  static void Initialize();
};

}  // namespace Kestro::Application::Managers
