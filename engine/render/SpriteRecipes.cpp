/*
 * Draws small white pictures whose shape lives only in the alpha channel. Each recipe gives Paint
 * a coverage function in pixel units, and Paint evaluates it once per pixel. BuiltIn maps names to
 * recipes at their default sizes.
 */
#include "engine/render/SpriteRecipes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine::Render::SpriteRecipes {

namespace {
// Samples at pixel centres, hence the + 0.5, and clamps coverage, so recipes may return values
// outside 0..1. Sizes below 1 become 1.
template <class Coverage>
Image Paint(int w, int h, Coverage coverage) {
  Image image(std::max(w, 1), std::max(h, 1));
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const float a = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
      std::uint8_t* p = image.At(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
    }
  return image;
}
}  // namespace

Image WhiteSquare(int size) { return Paint(size, size, [](float, float) { return 1.0f; }); }

Image Circle(int size) {
  const float r = size * 0.5f;
  // Distance to the rim plus a half: at size 64 alpha is 1 at 31.5 from the centre, 0.5 at 32 and
  // 0 at 32.5.
  return Paint(size, size, [r](float x, float y) { return r - std::hypot(x - r, y - r) + 0.5f; });
}

Image SoftCircle(int size) {
  const float r = size * 0.5f;
  return Paint(size, size, [r](float x, float y) {
    // Beyond the radius (the corners) the glow is gone, not rising again.
    const float d = std::min(std::hypot(x - r, y - r) / r, 1.0f);
    // Squaring makes the glow drop quickly: halfway out it is 0.25.
    return (1.0f - d) * (1.0f - d);
  });
}

Image Ring(int size, float thickness) {
  // Thickness is a fraction of the full size: 64 at 0.15 gives an inner radius of 22.4 and a band
  // 9.6 pixels wide.
  const float r = size * 0.5f, inner = r * (1.0f - thickness * 2.0f);
  return Paint(size, size, [=](float x, float y) {
    const float d = std::hypot(x - r, y - r);
    return std::min(r - d + 0.5f, d - inner + 0.5f);
  });
}

Image RoundedRect(int width, int height, float radius) {
  const float hw = width * 0.5f, hh = height * 0.5f;
  // A radius over half the shorter side would make the corners overlap.
  const float rr = std::clamp(radius, 0.0f, std::min(hw, hh));
  return Paint(width, height, [=](float x, float y) {
    const float qx = std::abs(x - hw) - (hw - rr), qy = std::abs(y - hh) - (hh - rr);
    // Distance from the inner rectangle that remains after taking off the radius, negative inside
    // it; rounding comes from measuring corners diagonally.
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
    return rr - outside + 0.5f;
  });
}

// Has to list the same names as BuiltIn, which throws for any other.
bool IsBuiltIn(std::string_view name) {
  return name == "white-square" || name == "circle" || name == "soft-circle" || name == "ring" || name == "rounded-rect";
}

Image BuiltIn(std::string_view name) {
  if (name == "white-square") return WhiteSquare();
  if (name == "circle") return Circle();
  if (name == "soft-circle") return SoftCircle();
  if (name == "ring") return Ring();
  if (name == "rounded-rect") return RoundedRect();
  throw std::invalid_argument("no built-in sprite named '" + std::string(name) + "'");
}

}  // namespace Engine::Render::SpriteRecipes
