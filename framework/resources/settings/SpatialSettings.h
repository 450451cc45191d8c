#pragma once
// How positional sounds fade and spread with distance; the sound settings asset holds the one the
// game applies to every positional sound.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Reflection.h"

namespace Kestro::Settings {

struct SpatialSettings {
  std::int32_t reverbZoneMix = 1;
  std::int32_t dopplerLevel = 1;
  std::int32_t spread = 360;  // degrees
  // Volume over normalised distance: keys (distance in [0, 1], volume), sorted by distance,
  // joined linearly.
  std::vector<glm::vec2> volumeRolloff{{0.0f, 1.0f}, {1.0f, 0.0f}};
  float maxDistance = 300.0f;

  // The roll-off volume at `distance` (normalised): the nearest key's volume outside the keys,
  // 1 when there are none.
  float VolumeAt(float distance) const;

  KESTRO_RECORD(SpatialSettings)
};

}  // namespace Kestro::Settings
