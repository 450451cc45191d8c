#pragma once
// The music settings asset; the game's subclass adds the main theme and its low-pass values.
#include "framework/resources/settings/BaseSettings.h"

namespace Kestro::Settings::Application {

class Music : public BaseSettings {
  KESTRO_REFLECTED(Music)

 public:
  static constexpr const char* assetName = "settings.music";
  static constexpr const char* assetFileName = "settings.music.asset";
  static constexpr const char* menuPath = "Kestro/Settings/Music";
  static constexpr int menuOrder = 200;
};

}  // namespace Kestro::Settings::Application
