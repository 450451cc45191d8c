#pragma once
// The sound settings asset: the spatial settings applied to every positional sound.
#include "framework/resources/settings/BaseSettings.h"
#include "framework/resources/settings/SpatialSettings.h"

namespace Kestro::Settings::Application {

class Sound : public BaseSettings {
  KESTRO_REFLECTED(Sound)

 public:
  static constexpr const char* assetName = "settings.sound";
  static constexpr const char* assetFileName = "settings.sound.asset";
  static constexpr const char* menuPath = "Kestro/Settings/Sound";
  static constexpr int menuOrder = 200;

  SpatialSettings globalSpatialSettings;
};

}  // namespace Kestro::Settings::Application
