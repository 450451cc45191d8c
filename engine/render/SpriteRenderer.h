#pragma once
// A textured quad in the scene (a sparkle, a shadow blob), sized by the sprite's pixels per
// unit, tinted by `color`, facing -z of its object (towards a camera looking along +z).
#include <memory>

#include "engine/core/Color.h"
#include "engine/render/RendererBase.h"

namespace Engine::Render {

class SpriteRenderer : public RendererBase {
  KESTRO_REFLECTED(SpriteRenderer)

 public:
  SpriteRenderer();
  ~SpriteRenderer() override;

  Texture* sprite = nullptr;
  Color color;
  float pixelsPerUnit = 100.0f;
  bool flipX = false;
  bool flipY = false;

  glm::vec2 size() const;  // in local units
  bool WorldBounds(Bounds& out) const override;
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

 private:
  void Rebuild();
  std::unique_ptr<Mesh> mesh_;
  MaterialPropertyBlock tint_;
  glm::vec2 builtSize_{0.0f};
  bool builtFlipX_ = false, builtFlipY_ = false;
};

}  // namespace Engine::Render
