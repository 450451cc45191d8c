/*
 * Divides a sprite's pixel rectangle by its image size to get texture coordinates, using the whole
 * 0..1 range when there are no pixels.
 */
#include "engine/render/Sprite.h"

namespace Engine::Render {

glm::vec4 Sprite::uv() const {
  if (!image || image->empty()) return {0, 0, 1, 1};
  const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
  return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

}  // namespace Engine::Render
