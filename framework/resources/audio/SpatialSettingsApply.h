#pragma once
// Puts the application's spatial settings on a sound source: the custom roll-off curve, then the
// reverb zone mix, Doppler level, spread and maximum distance, and the custom roll-off mode.
#include "engine/audio/Fwd.h"
#include "framework/resources/settings/SpatialSettings.h"

namespace Kestro::Audio {

void ApplyTo(const Settings::SpatialSettings& settings, Engine::Audio::AudioSource& source);

}  // namespace Kestro::Audio
