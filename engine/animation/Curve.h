#pragma once
// One animated number over time: keys sorted by time, linear, step (hold until the next key) or
// smooth (ease in and out between keys) interpolation; before the first key and after the last
// the end values hold.
#include <vector>

namespace Engine::Animation {

enum class Interpolation { Linear, Step, Smooth };

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
};

struct Curve {
  std::vector<Keyframe> keys;
  Interpolation interpolation = Interpolation::Linear;

  float Evaluate(float time) const;
  float endTime() const { return keys.empty() ? 0.0f : keys.back().time; }
};

}  // namespace Engine::Animation
