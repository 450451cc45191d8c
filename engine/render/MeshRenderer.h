#pragma once
// Draws a mesh asset at its object's transform with its materials (one pass per material: our
// meshes have a single submesh, so extra materials draw over it, e.g. an outline or glow).
#include "engine/render/RendererBase.h"

namespace Engine::Render {

class MeshRenderer : public RendererBase {
  KESTRO_REFLECTED(MeshRenderer)

 public:
  Mesh* mesh = nullptr;

  bool WorldBounds(Bounds& out) const override;
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;
};

}  // namespace Engine::Render
