/*
 * Registers the roll-off types for reflection and evaluates a curve by straight lines between
 * neighbouring keys. Evaluate needs the keys in distance order, so it sorts a local copy when they
 * are not, leaving the public list as written.
 */
#include "engine/audio/VolumeCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine::Audio {

KESTRO_TYPE(RolloffKey, "Engine.Audio.RolloffKey", void)
void RolloffKey::Reflect(TypeBuilder<RolloffKey>& t) { t.field("distance", &RolloffKey::distance).field("gain", &RolloffKey::gain); }

KESTRO_TYPE(VolumeCurve, "Engine.Audio.VolumeCurve", void)
void VolumeCurve::Reflect(TypeBuilder<VolumeCurve>& t) { t.field("keys", &VolumeCurve::keys); }

VolumeCurve::VolumeCurve(std::vector<RolloffKey> k) : keys(std::move(k)) {}

VolumeCurve VolumeCurve::Linear() { return VolumeCurve({RolloffKey{0.0f, 1.0f}, RolloffKey{1.0f, 0.0f}}); }

float VolumeCurve::Evaluate(float x) const {
  if (keys.empty()) return 1.0f;
  // A NaN fails every comparison below and would come out as a NaN gain.
  if (std::isnan(x)) x = 0.0f;
  // Keys come from data and may be out of order; the common case is already sorted.
  const auto before = [](const RolloffKey& a, const RolloffKey& b) { return a.distance < b.distance; };
  std::vector<RolloffKey> sortedCopy;
  const std::vector<RolloffKey>* sorted = &keys;
  if (!std::is_sorted(keys.begin(), keys.end(), before)) {
    sortedCopy = keys;
    // Stability keeps keys at equal distance in their written order, so such a pair forms a
    // predictable step.
    std::stable_sort(sortedCopy.begin(), sortedCopy.end(), before);
    sorted = &sortedCopy;
  }
  const auto& k = *sorted;
  if (x <= k.front().distance) return k.front().gain;
  if (x >= k.back().distance) return k.back().gain;
  for (std::size_t i = 1; i < k.size(); ++i) {
    if (x > k[i].distance) continue;
    const float span = k[i].distance - k[i - 1].distance;
    if (span <= 0.0f) return k[i].gain;
    // With keys (0.5, 0.4) and (1, 0), x = 0.75 gives u = 0.5 and a gain of 0.2.
    const float u = (x - k[i - 1].distance) / span;
    return k[i - 1].gain + (k[i].gain - k[i - 1].gain) * u;
  }
  return k.back().gain;
}

}  // namespace Engine::Audio
