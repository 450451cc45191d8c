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
  // Coins won whose flight to the counter has not landed yet (see PromiseCurrency).
  static constexpr const char* currencyOnTheWayKey = "values.currencyOnTheWay";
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
    std::int32_t currencyOnTheWay = 0;
  };
  static const Values& values();

  // Changes the balance and raises CurrencyChanged with the signed change. Neither saves.
  static void AddCurrency(std::int32_t value);
  static void RemoveCurrency(std::int32_t value);
  static void MultiplyLevelCurrency(std::int32_t multiplier);
  // Writes the best score, the level, the balance and the coins on the way, then flushes.
  static void Save();
  // Coins won now and shown flying to the counter before they are credited: written (not flushed)
  // as on the way, so the save that spends what won them (a key) keeps them too. A game stopped
  // before they land credits them at its next start.
  static void PromiseCurrency(std::int32_t value);
  // The flight landed: credits `value` of the coins on the way and saves.
  static void AddPromisedCurrency(std::int32_t value);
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
