#include "engine/platform/PointerMapping.h"

#include <algorithm>

#include "engine/core/Input.h"

namespace Engine::Platform {

glm::vec2 CanvasSize(glm::ivec2 windowSize) {
  const float h = static_cast<float>(std::max(windowSize.y, 1));
  return {Input::canvasHeight * static_cast<float>(std::max(windowSize.x, 1)) / h, Input::canvasHeight};
}

glm::vec2 WindowToCanvas(glm::vec2 p, glm::ivec2 windowSize) {
  const float scale = Input::canvasHeight / static_cast<float>(std::max(windowSize.y, 1));
  return {p.x * scale, (static_cast<float>(windowSize.y) - p.y) * scale};
}

}  // namespace Engine::Platform
