#include "game/generation/world/LocationsManager.h"

#include <unordered_map>

#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"

namespace Kestro::Application::Managers {

namespace {
struct LocationsManagerState {
  std::int32_t currentLocationIndex = 0;
  std::int32_t lastRandomLocationIndex = -1;
  std::unordered_map<std::string, Engine::Render::Mesh*> meshes;
};
LocationsManagerState& Slot() {
  return Runtime::Current().ManagerState<LocationsManagerState>(LocationsManager::bootKey);
}
}  // namespace

void LocationsManager::Initialize() {
  LocationsManagerState& s = Slot();
  s.currentLocationIndex = Kestro::Managers::StorageManager::GetInt(currentLocationIndexKey, 0);
  s.lastRandomLocationIndex = Kestro::Managers::StorageManager::GetInt(lastRandomLocationIndexKey, -1);
}

std::int32_t LocationsManager::GetCurrentLocationIndex() { return Slot().currentLocationIndex; }

Engine::Render::Mesh* LocationsManager::GetMeshByName(const std::string& name) {
  if (name.empty()) return nullptr;
  const auto& meshes = Slot().meshes;
  const auto it = meshes.find(name);
  return it == meshes.end() ? nullptr : it->second;
}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::LocationsManager::bootKey,
                         &Kestro::Application::Managers::LocationsManager::Initialize)
