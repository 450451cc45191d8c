#pragma once
// The triangles a graphic draws, in its rectangle's local space, grouped by image. The canvas
// turns them into screen-pixel draw-list batches.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace Engine::UI {

struct UIVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};  // v = 0 at the picture's bottom (see Render::Image)
  glm::vec4 color{1.0f};
};

struct GraphicMeshPart {
  std::shared_ptr<Render::Image> image;
  std::vector<UIVertex> triangles;  // three vertices per triangle
};

class GraphicMesh {
 public:
  void Clear() { parts_.clear(); }
  // The part for this image (the last part when it already uses it, so drawing order holds).
  GraphicMeshPart& Part(const std::shared_ptr<Render::Image>& image);
  void AddTriangle(const std::shared_ptr<Render::Image>& image, const UIVertex& a, const UIVertex& b,
                   const UIVertex& c);
  // An axis-aligned quad from min to max with uv from uvMin to uvMax.
  void AddQuad(const std::shared_ptr<Render::Image>& image, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
               glm::vec2 uvMax, const glm::vec4& color);
  const std::vector<GraphicMeshPart>& parts() const { return parts_; }

 private:
  std::vector<GraphicMeshPart> parts_;
};

}  // namespace Engine::UI
