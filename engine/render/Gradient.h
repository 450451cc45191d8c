#pragma once
// A colour over a 0..1 span (particle colour over life, trail colour along its length). With no
// keys it is white; between keys it blends linearly; outside them it holds the end keys.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Reflection.h"

namespace Engine::Render {

struct GradientKey {
  KESTRO_RECORD(GradientKey)
  float time = 0.0f;
  Color color;
};

struct Gradient {
  KESTRO_RECORD(Gradient)
  std::vector<GradientKey> keys;  // by ascending time
  Color Evaluate(float t) const;
  static Gradient Fade(const Color& from, const Color& to);
};

}  // namespace Engine::Render
