/*
 * Reports a mesh's world bounds and queues its draws; both place it by the object's current
 * localToWorldMatrix and treat a null or vertex-less mesh as nothing to show.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace Engine::Render {

KESTRO_TYPE(MeshRenderer, "Engine.Render.MeshRenderer", RendererBase)
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) { t.field("mesh", &MeshRenderer::mesh); }

bool MeshRenderer::WorldBounds(Bounds& out) const {
  // `out` is left untouched when this returns false.
  if (!mesh || mesh->vertexCount() == 0) return false;
  out = mesh->bounds().Transformed(transform().localToWorldMatrix());
  return true;
}

void MeshRenderer::CollectDraws(const Camera&, std::vector<DrawItem>& out) {
  if (mesh && mesh->vertexCount() > 0) AddMeshDraws(*mesh, transform().localToWorldMatrix(), out);
}

}  // namespace Engine::Render
