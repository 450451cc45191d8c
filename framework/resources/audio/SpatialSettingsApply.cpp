/*
 * Rebuilds a source's roll-off curve from points whose x is a distance and y a gain, then narrows
 * the remaining settings to float where they need it.
 */
#include "framework/resources/audio/SpatialSettingsApply.h"

#include <vector>

#include "engine/audio/AudioSource.h"

namespace Kestro::Audio {

void ApplyTo(const Settings::SpatialSettings& settings, Engine::Audio::AudioSource& source) {
  std::vector<Engine::Audio::RolloffKey> keys;
  keys.reserve(settings.volumeRolloff.size());
  for (const auto& key : settings.volumeRolloff) {
    Engine::Audio::RolloffKey k;
    k.distance = key.x;
    k.gain = key.y;
    keys.push_back(k);
  }
  // The key list is moved into the curve, so keys must not be read after this line.
  source.customRolloff = Engine::Audio::VolumeCurve(std::move(keys));
  source.reverbZoneMix = static_cast<float>(settings.reverbZoneMix);
  source.dopplerLevel = static_cast<float>(settings.dopplerLevel);
  source.spread = static_cast<float>(settings.spread);
  source.maxDistance = settings.maxDistance;
  source.rolloffMode = Engine::Audio::RolloffMode::Custom;
}

}  // namespace Kestro::Audio
