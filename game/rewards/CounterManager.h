#pragma once
// The player's lasting counters. For now only the level number, read from storage when the
// application has loaded; coins, the score and saving come with the rewards.
#include <cstdint>

namespace Kestro::Application::Managers {

class CounterManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.CounterManager";
  static constexpr const char* levelKey = "values.level";
  CounterManager() = delete;

  struct Values {
    std::int32_t level = 0;  // the level played next; 0 is the tutorial level
  };
  static const Values& values();

  static void Initialize();

 private:
  static void OnApplicationLoaded();
};

}  // namespace Kestro::Application::Managers
