/*
 * Gathers a graphic's triangles into parts, one for each run of the same image.
 */
#include "engine/ui/GraphicMesh.h"

namespace Engine::UI {

GraphicMeshPart& GraphicMesh::Part(const std::shared_ptr<Render::Image>& image) {
  // Only the last part is reused, which keeps the drawing order. The reference holds until another
  // part is added.
  if (parts_.empty() || parts_.back().image != image) parts_.push_back({image, {}});
  return parts_.back();
}

void GraphicMesh::AddTriangle(const std::shared_ptr<Render::Image>& image, const UIVertex& a, const UIVertex& b,
                              const UIVertex& c) {
  auto& t = Part(image).triangles;
  t.push_back(a);
  t.push_back(b);
  t.push_back(c);
}

void GraphicMesh::AddQuad(const std::shared_ptr<Render::Image>& image, glm::vec2 min, glm::vec2 max,
                          glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color) {
  // Quads without area, or with swapped corners, add nothing.
  if (max.x <= min.x || max.y <= min.y) return;
  const UIVertex ll{min, uvMin, color}, ul{{min.x, max.y}, {uvMin.x, uvMax.y}, color},
      ur{max, uvMax, color}, lr{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
  // Two triangles share the diagonal from lower left to upper right, both clockwise.
  AddTriangle(image, ll, ul, ur);
  AddTriangle(image, ur, lr, ll);
}

}  // namespace Engine::UI
