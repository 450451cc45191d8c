/*
 * Registers the spatial fields under their text keys and evaluates the roll-off curve they
 * describe.
 */
#include "framework/resources/settings/SpatialSettings.h"

namespace Kestro::Settings {

KESTRO_TYPE(SpatialSettings, "Kestro.Settings.SpatialSettings", void)
void SpatialSettings::Reflect(Engine::TypeBuilder<SpatialSettings>& t) {
  t.field("reverbZoneMix", &SpatialSettings::reverbZoneMix)
      .field("dopplerLevel", &SpatialSettings::dopplerLevel)
      .field("spread", &SpatialSettings::spread)
      .field("volumeRolloff", &SpatialSettings::volumeRolloff)
      .field("maxDistance", &SpatialSettings::maxDistance);
}

float SpatialSettings::VolumeAt(float distance) const {
  if (volumeRolloff.empty()) return 1.0f;
  if (distance <= volumeRolloff.front().x) return volumeRolloff.front().y;
  // Stops at the first key at or beyond the distance, so a lies before it and b does not. The
  // default curve at 0.25 gives 1 + (0 - 1) * 0.25 / 1 = 0.75.
  for (std::size_t i = 1; i < volumeRolloff.size(); ++i) {
    const glm::vec2 a = volumeRolloff[i - 1];
    const glm::vec2 b = volumeRolloff[i];
    if (distance > b.x) continue;
    const float span = b.x - a.x;
    return span <= 0.0f ? b.y : a.y + (b.y - a.y) * (distance - a.x) / span;
  }
  return volumeRolloff.back().y;
}

}  // namespace Kestro::Settings
