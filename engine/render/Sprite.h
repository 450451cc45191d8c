#pragma once
// A sprite: a rectangle of an image with a pivot and slicing borders. Shared by sprite renderers
// in the world and by images on the canvas.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace Engine::Render {

struct Sprite {
  std::string name;
  std::shared_ptr<Image> image;
  glm::vec4 rect{0.0f};          // x, y, width, height in pixels of the image, y up from its bottom row
  glm::vec2 pivot{0.5f, 0.5f};   // normalised within the rect
  glm::vec4 border{0.0f};        // left, bottom, right, top in pixels (sliced drawing)
  float pixelsPerUnit = 100.0f;

  glm::vec2 size() const { return {rect.z, rect.w}; }  // native size in pixels
  glm::vec4 uv() const;  // u0, v0, u1, v1 within the image (v = 0 at its bottom, see Image)
};

}  // namespace Engine::Render
