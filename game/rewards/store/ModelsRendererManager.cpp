/*
 * Creates the two off-screen renderers from their templates and forwards picture requests to them.
 * For a store item the kind decides the route: a pole goes by mesh name, a skin by its look, each
 * with its own placement from the store settings. The draw calls report false while a renderer is
 * absent, so they can be called before Initialize. Drawing fills the caller's texture, and
 * ReadPicture is a separate later step that fetches the pixels.
 */
#include "game/rewards/store/ModelsRendererManager.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/TemplatesManager.h"
#include "game/core/SettingsManager.h"
#include "game/rewards/store/ChestRenderer.h"
#include "game/rewards/store/StoreItemsRenderer.h"

namespace Kestro::Application::Managers {

namespace {
// Plain pointers to the instantiated nodes, null until Initialize has run. Nothing here deletes
// them.
struct ModelsRendererState {
  Entities::StoreItemsRenderer* storeItemsRenderer = nullptr;
  Entities::ChestRenderer* chestRenderer = nullptr;
};

ModelsRendererState& Slot() {
  return Runtime::Current().ManagerState<ModelsRendererState>(ModelsRendererManager::bootKey);
}
}  // namespace

void ModelsRendererManager::Initialize() {
  auto& renderer =
      Kestro::Managers::TemplatesManager::Instantiate<Entities::StoreItemsRenderer>(storeItemsRendererPath);
  renderer.Deactivate();  // it wakes only to draw
  // Stored only after the node has been put to sleep, so whoever fetches it finds it at rest.
  Slot().storeItemsRenderer = &renderer;
  auto& chests = Kestro::Managers::TemplatesManager::Instantiate<Entities::ChestRenderer>(chestRendererPath);
  chests.Deactivate();
  Slot().chestRenderer = &chests;
}

Entities::ChestRenderer* ModelsRendererManager::chestRenderer() { return Slot().chestRenderer; }

bool ModelsRendererManager::RenderChestToTexture(Engine::Render::Texture& texture, const glm::vec3& rotation,
                                                 const glm::vec3& scale, float capAngle, float highlighting) {
  Entities::ChestRenderer* renderer = chestRenderer();
  // The null test short-circuits, so a missing renderer gives false instead of a call through
  // null.
  return renderer && renderer->RenderChestToTexture(texture, rotation, scale, capAngle, highlighting);
}

Entities::StoreItemsRenderer* ModelsRendererManager::storeItemsRenderer() { return Slot().storeItemsRenderer; }

bool ModelsRendererManager::RenderItemToTexture(Engine::Render::Texture& texture, const ItemCellData& cellData) {
  // Read at every call, not kept from boot, so each picture uses the placement the settings hold
  // at that moment.
  const Settings::Store& store = SettingsManager::store();
  switch (cellData.itemType) {
    // An empty mesh name needs no test here: StoreItemsRenderer refuses it and the result is
    // false.
    case ItemType::Stick: return RenderModelToTexture(texture, cellData.GetMesh(), store.stickRendererParams);
    case ItemType::Skin:
      // A cell gets its look only in StoreData::Validate. The test has to stand before the
      // dereference, and a skin without a look gives false.
      return cellData.representation &&
             RenderCharacterSkinToTexture(texture, *cellData.representation, store.skinRendererParams);
    case ItemType::None: break;
  }
  // Reached for None and for a value outside the enum; the texture is left untouched.
  return false;
}

bool ModelsRendererManager::RenderCharacterSkinToTexture(Engine::Render::Texture& texture,
                                                         const Settings::ItemRepresentation& look,
                                                         const Settings::TRS& trs) {
  Entities::StoreItemsRenderer* renderer = storeItemsRenderer();
  // The renderer can still answer false by itself, for example when its template has no skin
  // preview or the look names no mesh.
  return renderer && renderer->RenderCharacterSkinToTexture(texture, look, trs);
}

bool ModelsRendererManager::RenderModelToTexture(Engine::Render::Texture& texture, const std::string& mesh,
                                                 const Settings::TRS& trs) {
  Entities::StoreItemsRenderer* renderer = storeItemsRenderer();
  return renderer && renderer->RenderModelToTexture(texture, mesh, trs);
}

// Reads whatever the target holds, without knowing whether the last drawing worked. Check the
// result of the draw call first: after false, the texture may still show an earlier item.
Engine::Render::Image ModelsRendererManager::ReadPicture(const Engine::Render::Texture& texture) {
  auto* renderer = Runtime::Current().world().GetSubsystem<Engine::Render::Renderer>();
  // Without a Renderer in the world the result is a default-built Image, so callers have to handle
  // an empty picture.
  return renderer ? renderer->ReadTarget(texture) : Engine::Render::Image{};
}

}  // namespace Kestro::Application::Managers

// The state in Slot is filed under this same key.
KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::ModelsRendererManager::bootKey,
                         &Kestro::Application::Managers::ModelsRendererManager::Initialize)
