/*
 * Collects triangles in drawing order and cuts them into batches that share an image and a clip.
 */
#include "engine/ui/CanvasDrawList.h"

namespace Engine::UI {

void CanvasDrawList::AddTriangle(const std::shared_ptr<Render::Image>& image, bool clipped,
                                 const glm::vec4& clipRect, const CanvasVertex& a, const CanvasVertex& b,
                                 const CanvasVertex& c) {
  // Only the last batch is compared, since joining an earlier one would change what is drawn on
  // top: images A, A, B, A make three batches.
  const bool sameBatch = !batches.empty() && batches.back().image == image &&
                         batches.back().clipped == clipped && (!clipped || batches.back().clipRect == clipRect);
  if (!sameBatch) {
    CanvasBatch batch;
    batch.image = image;
    batch.clipped = clipped;
    batch.clipRect = clipped ? clipRect : glm::vec4(0.0f);
    // Must be read before the three vertices are added.
    batch.firstVertex = vertices.size();
    batches.push_back(std::move(batch));
  }
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  batches.back().vertexCount += 3;
}

}  // namespace Engine::UI
