#pragma once
// The player's lasting counters: the level played next, the coin balance and the best score. They
// are loaded when the application has loaded and saved at once (with a flush) on every level
// finish and restart. The level number moves on only when a level is won, and back by one when
// the player restarts from the finish screen.
#include <cstdint>

namespace Kestro::Application::Managers {

class CounterManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.CounterManager";
  static constexpr const char* levelKey = "values.level";
  // Levels past the last shipped one replay drawn levels; any number up to this is a progress.
  static constexpr std::int32_t maxLevel = 1'000'000;
  static constexpr const char* currencyKey = "values.currency";
  static constexpr const char* bestScoreKey = "values.score.best";
  CounterManager() = delete;

  struct Score {
    std::int32_t current = 0;
    std::int32_t best = 0;
    bool update = false;
  };
  struct Values {
    std::int32_t level = 0;  // the level played next; 0 is the tutorial level
    Score score;
    std::int32_t currency = 0;       // not bounded: callers check a price before they spend
    std::int32_t levelCurrency = 0;  // the level's tally for the bonus finish (never produced)
  };
  static const Values& values();

  // Changes the balance and raises CurrencyChanged with the signed change. Neither saves.
  static void AddCurrency(std::int32_t value);
  static void RemoveCurrency(std::int32_t value);
  static void MultiplyLevelCurrency(std::int32_t multiplier);
  // Writes the best score, the level and the balance, then flushes the storage.
  static void Save();
  // Clears the level's score and tally, raises CurrencyChanged(0) and ScoreChanged.
  static void Reset();

  static void Initialize();

 private:
  static void OnApplicationLoaded();
  static void OnPreReset();
  static void OnLevelFinished(std::int32_t level);
  static void OnLevelRestarted();
  static void OnPlayerCoinCollected();
};

}  // namespace Kestro::Application::Managers
