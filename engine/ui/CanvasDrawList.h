#pragma once
// What the canvas hands to the renderer: ordered batches of textured, coloured triangles in screen
// pixels (origin bottom-left, y up, like a GL viewport). Draw the batches in order, each with
// glDrawArrays(GL_TRIANGLES, firstVertex, vertexCount) over `vertices`, sampling `image` (white when
// null) multiplied by the vertex colour, blended "source over" with straight alpha:
//   rgb = src.rgb * src.a + dst.rgb * (1 - src.a),  a = src.a + dst.a * (1 - src.a)
// and, when `clipped`, a scissor rectangle of clipRect. No depth test, no culling.
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace Engine::UI {

struct CanvasVertex {
  glm::vec2 position{0.0f};  // screen pixels
  glm::vec2 uv{0.0f};        // 0..1 over the whole image as stored: v = 0 at row 0 (the picture's top)
  glm::vec4 color{1.0f};     // straight (not premultiplied) alpha
};

struct CanvasBatch {
  std::shared_ptr<Render::Image> image;  // null: plain white
  bool clipped = false;
  glm::vec4 clipRect{0.0f};  // xMin, yMin, xMax, yMax in screen pixels, when clipped
  std::size_t firstVertex = 0;
  std::size_t vertexCount = 0;  // a multiple of 3
};

struct CanvasDrawList {
  glm::ivec2 screenSize{1080, 1920};
  std::vector<CanvasVertex> vertices;
  std::vector<CanvasBatch> batches;

  void Clear() {
    vertices.clear();
    batches.clear();
  }
  // Appends one triangle, opening a new batch when the image or clip differs from the last one.
  void AddTriangle(const std::shared_ptr<Render::Image>& image, bool clipped, const glm::vec4& clipRect,
                   const CanvasVertex& a, const CanvasVertex& b, const CanvasVertex& c);
};

}  // namespace Engine::UI
