/*
 * Draws one skin or one pole model into a texture supplied by the caller. Both draw methods follow
 * the same path: check that drawing is possible, prepare their own preview, hide the other one and
 * hand over to ExecuteRender. ExecuteRender places `parent`, points the camera at the texture for
 * a single render and puts the node back to sleep. The previews keep their last mesh or look
 * between calls, so each call sets its own again.
 */
#include "game/rewards/store/StoreItemsRenderer.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "framework/resources/scenes/MeshesManager.h"
#include "game/rewards/store/StoreSkinMeshChanger.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(StoreItemsRenderer, "Kestro.Application.Entities.StoreItemsRenderer", Kestro::Entities::Node)

void StoreItemsRenderer::Reflect(Engine::TypeBuilder<StoreItemsRenderer>& t) {
  t.field("camera", &StoreItemsRenderer::camera)
      .field("parent", &StoreItemsRenderer::parent)
      .field("characterSkinPreview", &StoreItemsRenderer::characterSkinPreview)
      .field("modelPreview", &StoreItemsRenderer::modelPreview);
}

// Covers the template's pointers as well as the graphics device; SetParentParams and ExecuteRender
// use `parent` and `camera` on the strength of this test.
bool StoreItemsRenderer::CanRender() const {
  const auto* renderer = world().GetSubsystem<Engine::Render::Renderer>();
  return camera && parent && renderer && renderer->device();
}

// False means the preview has no MeshRenderer, or the name is empty or unknown. In each case an
// existing renderer keeps its former mesh.
bool StoreItemsRenderer::SetMeshOf(Kestro::Entities::Node& preview, const std::string& mesh) {
  auto* renderer = preview.GetComponent<Engine::Render::MeshRenderer>();
  if (!renderer || mesh.empty()) return false;
  try {
    renderer->mesh = &Kestro::Managers::MeshesManager::GetMeshesByName(mesh);
  } catch (const std::out_of_range&) {
    return false;  // the shipped-assets test checks that every look names a mesh
  }
  return true;
}

bool StoreItemsRenderer::RenderCharacterSkinToTexture(Engine::Render::Texture& texture,
                                                      const Settings::ItemRepresentation& look, const Settings::TRS& trs) {
  if (!CanRender() || !characterSkinPreview) return false;
  auto* changer = characterSkinPreview->GetComponent<StoreSkinMeshChanger>();
  // The last reason to refuse comes before the first change, so a refused call leaves both
  // previews as they were.
  if (!changer || look.mesh.empty()) return false;
  changer->ApplyLook(look);
  characterSkinPreview->Activate();
  // Both previews stand under `parent`, so a visible pole would end up in the skin's picture.
  if (modelPreview) modelPreview->Deactivate();
  return ExecuteRender(texture, trs);
}

bool StoreItemsRenderer::RenderModelToTexture(Engine::Render::Texture& texture, const std::string& mesh,
                                              const Settings::TRS& trs) {
  // The order matters: the null test guards the dereference, and SetMeshOf comes last because it
  // changes the preview.
  if (!CanRender() || !modelPreview || !SetMeshOf(*modelPreview, mesh)) return false;
  modelPreview->Activate();
  if (characterSkinPreview) characterSkinPreview->Deactivate();
  return ExecuteRender(texture, trs);
}

// Doesn't test `parent`; call it only when CanRender is true.
void StoreItemsRenderer::SetParentParams(const Settings::TRS& trs) {
  parent->SetPosition(trs.position);
  parent->SetScale(trs.scale);
  parent->SetRotation(trs.rotation);
}

bool StoreItemsRenderer::ExecuteRender(Engine::Render::Texture& texture, const Settings::TRS& trs) {
  // Repeated although both draw methods have checked, because this method is public and can be
  // called directly.
  if (!CanRender()) return false;
  Activate();
  SetParentParams(trs);
  // The texture belongs to the caller, so the camera holds its address only during Render. Left
  // set, it could point at a destroyed texture or send a later render into it.
  camera->targetTexture = &texture;
  camera->Render();
  camera->targetTexture = nullptr;
  Deactivate();
  return true;
}

}  // namespace Kestro::Application::Entities
