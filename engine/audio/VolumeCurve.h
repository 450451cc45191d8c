#pragma once
// The custom roll-off of a positional source: gain over distance normalised by the source's
// maximum distance (0 at the listener, 1 at maxDistance). Keys are joined by straight lines and the
// end keys hold beyond them.
#include <vector>

#include "engine/core/Reflection.h"

namespace Engine::Audio {

struct RolloffKey {
  KESTRO_RECORD(RolloffKey)
  float distance = 0.0f;  // normalised, 0..1
  float gain = 1.0f;
};

class VolumeCurve {
 public:
  KESTRO_RECORD(VolumeCurve)

  VolumeCurve() = default;
  explicit VolumeCurve(std::vector<RolloffKey> keys);
  static VolumeCurve Linear();  // (0, 1) to (1, 0)

  float Evaluate(float normalisedDistance) const;  // 1 when there are no keys

  // Sorted by distance when evaluated; kept public for reflection.
  std::vector<RolloffKey> keys;
};

}  // namespace Engine::Audio
