/*
 * Turns the listing of the mesh folder into an index from asset name to mesh pointer, held on the
 * Runtime. Initialize does the loading, and both getters pass through Ready first, so a failed
 * build surfaces there as an error and not as a missing mesh.
 */
#include "framework/resources/scenes/MeshesManager.h"

#include <stdexcept>

#include "engine/render/RenderAssets.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/AssetIndex.h"
#include "framework/resources/scenes/ResourcesContext.h"

namespace Kestro::Managers {

namespace {
constexpr const char* bootKey = "Kestro.Managers.MeshesManager";
struct MeshesState : AssetIndex<Engine::Render::Mesh*> {};

MeshesState& Ready() {
  MeshesState& s = Runtime::Current().ManagerState<MeshesState>(bootKey);
  s.ThrowIfFailed();
  return s;
}
}  // namespace

void MeshesManager::Initialize() {
  MeshesState& s = Runtime::Current().Slot<MeshesState>();
  s = MeshesState{};
  Engine::Render::RenderAssets& assets = ResourcesContext::RenderAssets();
  try {
    for (const std::string& listed : assets.List(meshesFolderName)) {
      const std::string name = AssetName(listed);
      // The mesh is loaded by its listed entry but indexed by the AssetName of it, so two entries
      // that give the same name clash here.
      s.Add(name, &assets.GetMesh(listed), "Mesh with name <b>" + name + "</b> already added to the dictionary");
    }
  } catch (const std::exception& e) {
    // Keeps the failure for later calls to Ready; without it they would see only the meshes added
    // before the throw.
    s.error = e.what();
    throw;
  }
}

Engine::Render::Mesh& MeshesManager::GetMeshesByName(const std::string& name) {
  Engine::Render::Mesh* const* found = Ready().Find(name);
  if (!found) throw std::out_of_range("Mesh with name <b>" + name + "</b> did not found");
  return **found;
}

const std::vector<Engine::Render::Mesh*>& MeshesManager::GetMeshes() { return Ready().assets; }

}  // namespace Kestro::Managers

KESTRO_CLASS_INITIALISER("Kestro.Managers.MeshesManager", &Kestro::Managers::MeshesManager::Initialize)
