#pragma once
// The game's music settings asset ("settings.music"): the main theme and the low-pass values that
// muffle it outside the race. The cut-offs are hertz on the "lowpass" parameter of the mixer that
// owns the theme's output group.
#include "framework/resources/audio/Reference.h"
#include "framework/resources/settings/application/Music.h"

namespace Kestro::Application::Settings {

class Music : public Kestro::Settings::Application::Music {
  KESTRO_REFLECTED(Music)

 public:
  Kestro::Audio::Reference mainTheme;
  float lowpassFilterEnabledValue = 0.0f;   // muffled, outside the race
  float lowpassFilterDisabledValue = 0.0f;  // open, during the race
  float lowpassFilterDuration = 0.0f;       // seconds of an animated change
};

}  // namespace Kestro::Application::Settings
