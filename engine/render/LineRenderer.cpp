/*
 * Rebuilds a ribbon mesh from the point list whenever draws are collected, since its facing
 * depends on the camera. Points go to world space, get a width and colour blended from start to
 * end, and pass through BuildStrip into the mesh that is queued. The scratch vectors are members
 * so that their capacity survives between calls.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Geometry.h"

namespace Engine::Render {

KESTRO_TYPE(LineRenderer, "Engine.Render.LineRenderer", RendererBase)
void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
  t.field("positions", &LineRenderer::positions)
      .field("useWorldSpace", &LineRenderer::useWorldSpace)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("startColor", &LineRenderer::startColor)
      .field("endColor", &LineRenderer::endColor);
}

LineRenderer::LineRenderer() : mesh_(std::make_unique<Mesh>()) {
  mesh_->name = "line";
  castShadows = false;
  receiveShadows = false;
}

LineRenderer::~LineRenderer() = default;

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
  if (index < 0) return;
  // Points between the old end and this index come into being too, and belong to the line even
  // before they are set.
  if (static_cast<std::size_t>(index) >= positions.size()) positions.resize(static_cast<std::size_t>(index) + 1);
  positions[static_cast<std::size_t>(index)] = p;
}

void LineRenderer::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) {
  Geometry::Reset(*mesh_);
  // One point spans no segment; leaving here also keeps the divisor size - 1 above zero.
  if (positions.size() < 2) return;
  world_.clear();
  widths_.clear();
  colors_.clear();
  const glm::mat4 toWorld = useWorldSpace ? glm::mat4(1.0f) : transform().localToWorldMatrix();
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(positions.size() - 1);
    world_.push_back(glm::vec3(toWorld * glm::vec4(positions[i], 1.0f)));
    widths_.push_back(glm::mix(startWidth, endWidth, t));
    colors_.push_back(Color::Lerp(startColor, endColor, t).ToVec4());
  }
  Geometry::BuildStrip(*mesh_, world_, widths_, colors_, camera.transform().position());
  // Must follow the build: it takes the bounds from the new vertices and makes the device upload
  // them.
  mesh_->MarkChanged();
  // The vertices are already in world space, so a model matrix other than identity would move them
  // twice.
  AddEffectDraws(*mesh_, glm::mat4(1.0f), "Particles", out);
}

}  // namespace Engine::Render
