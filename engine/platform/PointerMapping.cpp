/*
 * Converts sizes and points between window, picture and canvas. Sizes are raised to at least 1
 * before they divide, so an empty window yields finite values.
 */
#include "engine/platform/PointerMapping.h"

#include <algorithm>

#include "engine/core/Input.h"

namespace Engine::Platform {

glm::vec2 CanvasSize(glm::ivec2 windowSize) {
  const float h = static_cast<float>(std::max(windowSize.y, 1));
  return {Input::canvasHeight * static_cast<float>(std::max(windowSize.x, 1)) / h, Input::canvasHeight};
}

glm::vec2 WindowToCanvas(glm::vec2 p, glm::ivec2 windowSize) {
  // In a 540 x 960 window the scale is 2, so the point (100, 60) becomes (200, 1800).
  const float scale = Input::canvasHeight / static_cast<float>(std::max(windowSize.y, 1));
  return {p.x * scale, (static_cast<float>(windowSize.y) - p.y) * scale};
}

PictureRect FitPicture(glm::ivec2 area, glm::ivec2 aspect) {
  area = glm::max(area, glm::ivec2(1));
  if (aspect.x <= 0 || aspect.y <= 0) return {{0, 0}, area};
  // Compare area.x / area.y with aspect.x / aspect.y in integers: no rounding decides the side.
  const long long wide = static_cast<long long>(area.x) * aspect.y, tall = static_cast<long long>(area.y) * aspect.x;
  // A 1920 x 1080 area with aspect 9:16 gives wide 30720 and tall 9720, so the width shrinks to
  // 9720 / 16 = 607 and the origin is (656, 0).
  glm::ivec2 size = area;
  if (wide > tall) size.x = static_cast<int>(std::max(1LL, tall / aspect.y));   // bars left and right
  else if (tall > wide) size.y = static_cast<int>(std::max(1LL, wide / aspect.x));  // bars above and below
  return {(area - size) / 2, size};
}

glm::vec2 WindowToPicture(glm::vec2 p, const PictureRect& picture) {
  const glm::vec2 origin(picture.origin), size(glm::max(picture.size, glm::ivec2(1)));
  // Clamping after the origin is subtracted is what moves a point on a bar to the picture's edge.
  const glm::vec2 inside = glm::clamp(p - origin, glm::vec2(0.0f), size);
  return WindowToCanvas(inside, picture.size);
}

}  // namespace Engine::Platform
