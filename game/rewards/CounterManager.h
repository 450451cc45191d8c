#pragma once
// The player's lasting counters: the level number and the coin balance, read from storage when the
// application has loaded. The score and the level's coin tally come with the rewards.
#include <cstdint>

namespace Kestro::Application::Managers {

class CounterManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.CounterManager";
  static constexpr const char* levelKey = "values.level";
  static constexpr const char* currencyKey = "values.currency";
  CounterManager() = delete;

  struct Values {
    std::int32_t level = 0;     // the level played next; 0 is the tutorial level
    std::int32_t currency = 0;  // the coin balance; callers check a price before removing it
  };
  static const Values& values();

  // Change the balance and raise CurrencyChanged with the signed change; neither saves.
  static void AddCurrency(std::int32_t value);
  static void RemoveCurrency(std::int32_t value);
  // Writes the counters and flushes the storage.
  static void Save();

  static void Initialize();

 private:
  static void OnApplicationLoaded();
};

}  // namespace Kestro::Application::Managers
