#pragma once
// RGBA colour with components in [0, 1] (values above 1 are allowed for HDR tints).
#include <glm/glm.hpp>

namespace Engine {

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  glm::vec4 ToVec4() const { return {r, g, b, a}; }

  static Color Lerp(const Color& from, const Color& to, float t) {
    return Color(from.ToVec4() + (to.ToVec4() - from.ToVec4()) * t);
  }
  // "#rrggbb" or "#rrggbbaa"; returns false on anything else.
  static bool FromHex(const char* text, Color& out);

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace Engine
