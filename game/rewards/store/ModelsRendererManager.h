#pragma once
// Draws items into pictures for the user interface through one off-screen StoreItemsRenderer made
// from its template at boot. A tile keeps its own render target and asks for its item; the
// picture comes back read from the target, or empty when nothing could be drawn (headless runs
// have no graphics device).
#include "engine/render/Fwd.h"
#include "engine/render/Image.h"
#include "game/core/StoreSettings.h"
#include "game/rewards/store/ItemCell.h"

#include <glm/glm.hpp>

namespace Kestro::Application::Entities {
class ChestRenderer;
class StoreItemsRenderer;
}

namespace Kestro::Application::Managers {

class ModelsRendererManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.ModelsRendererManager";
  static constexpr const char* storeItemsRendererPath = "Store/store.items.renderer";
  static constexpr const char* chestRendererPath = "Store/chest.renderer";
  ModelsRendererManager() = delete;

  // A pole as a model, a skin on the runner preview; other kinds draw nothing. Returns whether
  // the target now holds the item.
  static bool RenderItemToTexture(Engine::Render::Texture& texture, const ItemCellData& cellData);
  static bool RenderCharacterSkinToTexture(Engine::Render::Texture& texture, const Settings::ItemRepresentation& look,
                                           const Settings::TRS& trs);
  static bool RenderModelToTexture(Engine::Render::Texture& texture, const std::string& mesh, const Settings::TRS& trs);
  // The target's pixels (top row first); empty when there is no graphics device.
  static Engine::Render::Image ReadPicture(const Engine::Render::Texture& texture);

  // A chest of the chest room, through the one ChestRenderer made at boot.
  static bool RenderChestToTexture(Engine::Render::Texture& texture, const glm::vec3& rotation, const glm::vec3& scale,
                                   float capAngle, float highlighting);

  static Entities::StoreItemsRenderer* storeItemsRenderer();
  static Entities::ChestRenderer* chestRenderer();
  static void Initialize();
};

}  // namespace Kestro::Application::Managers
