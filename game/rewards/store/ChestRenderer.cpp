/*
 * Poses a chest model and renders one frame of it into a texture supplied by the caller. Awake
 * looks up the renderers of body and lid once, and each drawing reuses them.
 */
#include "game/rewards/store/ChestRenderer.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererBase.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(ChestRenderer, "Kestro.Application.Entities.ChestRenderer", Kestro::Entities::Node)

void ChestRenderer::Reflect(Engine::TypeBuilder<ChestRenderer>& t) {
  t.field("camera", &ChestRenderer::camera)
      .field("parent", &ChestRenderer::parent)
      .field("preview", &ChestRenderer::preview)
      .field("cap", &ChestRenderer::cap);
}

void ChestRenderer::Awake() {
  Node::Awake();
  if (preview) previewRenderer_ = preview->GetComponent<Engine::Render::RendererBase>();
  if (cap) capRenderer_ = cap->GetComponent<Engine::Render::RendererBase>();
}

// The camera and the pivot are required, as the drawing uses them without further tests. The body
// and lid are optional and tested where used.
bool ChestRenderer::CanRender() const {
  const auto* renderer = world().GetSubsystem<Engine::Render::Renderer>();
  return camera && parent && renderer && renderer->device();
}

bool ChestRenderer::RenderChestToTexture(Engine::Render::Texture& texture, const glm::vec3& rotation,
                                         const glm::vec3& scale, float capAngle, float highlighting) {
  // Tested before waking the rig, so a refused drawing leaves it asleep and the texture untouched.
  if (!CanRender()) return false;
  Activate();
  if (preview) preview->SetScale(scale);
  parent->SetRotation(rotation);
  // One block for body and lid: the highlight mixes both towards white.
  Engine::Render::MaterialPropertyBlock block;
  // The strength travels in the alpha channel: a highlighting of 0.25 gives white with alpha 0.25.
  block.SetColor("_FinalColor", Engine::Color{1.0f, 1.0f, 1.0f, highlighting});
  if (previewRenderer_) previewRenderer_->SetPropertyBlock(block);
  if (capRenderer_) capRenderer_->SetPropertyBlock(block);
  if (cap) cap->SetRotation(capAngle, 0.0f, 0.0f);
  camera->targetTexture = &texture;
  camera->Render();
  // The texture belongs to the caller, so the camera must not keep pointing at it after the frame.
  camera->targetTexture = nullptr;
  Deactivate();
  return true;
}

}  // namespace Kestro::Application::Entities
