#pragma once
// The framework's own switches and store identifiers, read from the YAML text resource
// "Settings/settings". Field names are the YAML keys. Value records: copied on read.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace Kestro::Settings {

struct Settings {
  struct Meta {
    std::string index;  // the application's store identifier
    KESTRO_RECORD(Meta)
  };
  struct Sound {
    bool isEnableByDefault = false;
    KESTRO_RECORD(Sound)
  };
  struct Music {
    bool isEnableByDefault = false;
    KESTRO_RECORD(Music)
  };
  struct Vibration {
    bool isEnableByDefault = false;
    KESTRO_RECORD(Vibration)
  };
  struct Audio {
    Sound sound;
    Music music;
    KESTRO_RECORD(Audio)
  };
  struct Services {
    std::vector<std::string> leaderboards;
    std::vector<std::string> achievements;
    KESTRO_RECORD(Services)
  };
  struct Purchases {
    std::vector<std::string> products;
    KESTRO_RECORD(Purchases)
  };

  Meta meta;
  Audio audio;
  Vibration vibration;
  Services services;
  Purchases purchases;
  KESTRO_RECORD(Settings)
};

}  // namespace Kestro::Settings
