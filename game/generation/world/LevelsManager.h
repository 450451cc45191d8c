#pragma once
// The level being played: which one it is, how far along it the player is, when it is over and
// whether it was won. The level starts on the game state, ends when the player's z reaches the
// level's length, and is passed when the player's place is at most `placeToWinMin`. Bonus levels
// are never produced in this game: the flag stays false.
#include <cstdint>

namespace Kestro::Application::Managers {

class LevelsManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.LevelsManager";
  static constexpr std::int32_t aggressivePromotionAfterLevel = 2;
  static constexpr const char* lastBonusLevelKey = "lastBonusLevel";
  LevelsManager() = delete;

  static std::int32_t GetCurrentLevel();
  // The level's blocks plus the indents between them (none in the tutorial level), unless a length
  // was set for this level.
  static float GetLevelLength();
  // Puts the finish line at z = `length` until the next reset (tools and tests of the runners).
  static void SetLevelLength(float length);
  // The player's z over the level length.
  static float GetLevelProgress();
  static bool IsLevelFinished();
  static bool IsLevelPassed();
  static bool IsBonusLevel();
  static bool IsCurrentLevelSucceed() { return isCurrentLevelSucceed(); }
  static bool IsPreviousLevelSucceed() { return isPreviousLevelSucceed(); }
  static bool IsCurrentLevelStarted();
  static float GetCurrentBlockIndent();
  static std::int32_t GetLastBonusLevelIndex();
  static std::int32_t winValue();  // the setting placeToWinMin

  // The level being played was won; the level before it was won.
  static bool isCurrentLevelSucceed();
  static bool isPreviousLevelSucceed();
  static void SetCurrentLevelSucceed(bool value);
  static void SetPreviousLevelSucceed(bool value);

  static void Initialize();

 private:
  static void OnPreReset();
  static void OnGameState();
  static void OnUpdate();
  static void FinishLevel();
};

}  // namespace Kestro::Application::Managers
