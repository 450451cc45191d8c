/*
 * Samples a keyframe curve at a given time, holding the end values outside the keys and returning
 * 0 when there are none.
 */
#include "engine/animation/Curve.h"

#include <algorithm>

namespace Engine::Animation {

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than time. The two end checks above guarantee that it exists and has
  // a key before it.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (interpolation == Interpolation::Step || b.time <= a.time) return a.value;
  float t = (time - a.time) / (b.time - a.time);
  // Eases t: 0.25 becomes 0.15625, while 0, 0.5 and 1 stay put.
  if (interpolation == Interpolation::Smooth) t = t * t * (3.0f - 2.0f * t);
  return a.value + (b.value - a.value) * t;
}

}  // namespace Engine::Animation
