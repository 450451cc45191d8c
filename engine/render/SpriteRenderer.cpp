/*
 * Draws a texture on a quad that is rebuilt only when its size or flips change. CollectDraws
 * refreshes the quad, fills a property block with colour and picture, and points the new draw
 * items at that block.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRecipes.h"
#include "engine/render/Texture.h"

namespace Engine::Render {

KESTRO_TYPE(SpriteRenderer, "Engine.Render.SpriteRenderer", RendererBase)
void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
  t.field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY);
}

SpriteRenderer::SpriteRenderer() : mesh_(std::make_unique<Mesh>()) {
  castShadows = false;
  receiveShadows = false;
}

SpriteRenderer::~SpriteRenderer() = default;

glm::vec2 SpriteRenderer::size() const {
  // No usable sprite or scale falls back to a 1 by 1 quad; otherwise 50 pixels at 100 per unit
  // give 0.5.
  if (!sprite || sprite->width() <= 0 || pixelsPerUnit <= 0.0f) return glm::vec2(1.0f);
  return glm::vec2(sprite->width(), sprite->height()) / pixelsPerUnit;
}

void SpriteRenderer::Rebuild() {
  const glm::vec2 s = size();
  // Colour is not compared because it travels in the property block, not in the mesh. The vertex
  // test forces the first build.
  if (s == builtSize_ && flipX == builtFlipX_ && flipY == builtFlipY_ && mesh_->vertexCount() > 0) return;
  *mesh_ = MeshRecipes::Quad(s);
  mesh_->name = "sprite";
  // The quad was just made anew, so flips start from plain coordinates and do not undo earlier
  // ones.
  for (auto& uv : mesh_->uvs) {
    if (flipX) uv.x = 1.0f - uv.x;
    if (flipY) uv.y = 1.0f - uv.y;
  }
  mesh_->MarkChanged();
  builtSize_ = s;
  builtFlipX_ = flipX;
  builtFlipY_ = flipY;
}

bool SpriteRenderer::WorldBounds(Bounds& out) const {
  const glm::vec2 h = size() * 0.5f;
  // A little depth keeps the flat quad's box from having zero thickness.
  out = Bounds{{-h.x, -h.y, -0.01f}, {h.x, h.y, 0.01f}}.Transformed(transform().localToWorldMatrix());
  return true;
}

void SpriteRenderer::CollectDraws(const Camera&, std::vector<DrawItem>& out) {
  Rebuild();
  // Colour and picture go through a block of our own, over any block set on the renderer.
  tint_ = propertyBlock() ? *propertyBlock() : MaterialPropertyBlock();
  // A "_BaseColor" already in the renderer's block wins over color, whereas a set sprite replaces
  // the block's "_BaseMap".
  if (!tint_.Has("_BaseColor")) tint_.SetColor("_BaseColor", color);
  if (sprite) tint_.SetTexture("_BaseMap", sprite);
  const std::size_t first = out.size();
  AddEffectDraws(*mesh_, transform().localToWorldMatrix(), "Sprite", out);
  // Touches only the items added by this call. They point at a member, so this component has to
  // outlive their use.
  for (std::size_t i = first; i < out.size(); ++i) out[i].block = &tint_;
}

}  // namespace Engine::Render
