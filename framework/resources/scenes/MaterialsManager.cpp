/*
 * Lists the material folder, loads each entry through RenderAssets and indexes it by asset name in
 * a state kept on the Runtime. Initialize fills that state; the lookups reach it through Ready,
 * which checks for a failed build first, so a partly filled index is not handed out.
 */
#include "framework/resources/scenes/MaterialsManager.h"

#include <stdexcept>

#include "engine/render/RenderAssets.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/AssetIndex.h"
#include "framework/resources/scenes/ResourcesContext.h"

namespace Kestro::Managers {

namespace {
constexpr const char* bootKey = "Kestro.Managers.MaterialsManager";
struct MaterialsState : AssetIndex<Engine::Render::Material*> {};

MaterialsState& Ready() {
  MaterialsState& s = Runtime::Current().ManagerState<MaterialsState>(bootKey);
  s.ThrowIfFailed();
  return s;
}
}  // namespace

void MaterialsManager::Initialize() {
  MaterialsState& s = Runtime::Current().Slot<MaterialsState>();
  // Starts from an empty index and a cleared error, so names from an earlier run do not count as
  // duplicates.
  s = MaterialsState{};
  Engine::Render::RenderAssets& assets = ResourcesContext::RenderAssets();
  try {
    for (const std::string& listed : assets.List(materialsFolderName)) {
      const std::string name = AssetName(listed);
      s.Add(name, &assets.GetMaterial(listed), "Material with name <b>" + name + "</b> already added to the dictionary");
    }
  } catch (const std::exception& e) {
    // The message outlives this call: Ready checks it on each later use, while the rethrow tells
    // the current caller.
    s.error = e.what();
    throw;
  }
}

Engine::Render::Material& MaterialsManager::GetMaterialByName(const std::string& name) {
  Engine::Render::Material* const* found = Ready().Find(name);
  if (!found) throw std::out_of_range("Material with name <b>" + name + "</b> did not found");
  // Find yields the address of the stored pointer, hence two dereferences.
  return **found;
}

const std::vector<Engine::Render::Material*>& MaterialsManager::GetMaterials() { return Ready().assets; }

}  // namespace Kestro::Managers

KESTRO_CLASS_INITIALISER("Kestro.Managers.MaterialsManager", &Kestro::Managers::MaterialsManager::Initialize)
