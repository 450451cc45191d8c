#pragma once
// The lucky box's lasting state: the locked skin being unlocked and its progress in percent (every
// finished race adds a share by the player's place), and whether the coin chest may still be
// offered in this race (every reset re-arms it; collecting or refusing it disarms it). Progress
// and the chosen skin survive restarts: every change is saved at once.
#include <cstdint>

namespace Kestro::Application::Managers {

class ItemCell;

class LuckyBoxManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.LuckyBoxManager";
  static constexpr const char* currentUnlockingIndexKey = "currentUnlockingIndex";
  static constexpr const char* skinUnlockProgressKey = "skinUnlockProgress";
  static constexpr const char* previousLevelSkinReadyKey = "previousLevelSkinReady";
  static constexpr std::int32_t fullProgress = 100;
  LuckyBoxManager() = delete;

  // The chest comes on every f-th level but the tutorial level, once per race, and on the level
  // after one when the skin was completed there and no chest was handled since.
  static bool IsLuckyBoxAvailable();
  // The skin being unlocked, chosen at random among the locked skins the first time one is
  // needed; none when every skin is unlocked (the progress is then cleared, not saved).
  static ItemCell* GetCurrentUnlockingSkin();
  static std::int32_t GetCurrentUnlockingSkinProgress();
  static std::int32_t currentUnlockingSkinIndex();
  static bool isLuckyBoxAvailable();
  static bool isPreviousLevelSkinReady();
  static std::int32_t luckyBoxFrequency();

  // Adds progress, capped at 100; reaching exactly 100 raises LuckyBoxSkinAvailable. Saves and
  // raises LuckyBoxProgressUpdated.
  static void AddPercents(std::int32_t value);
  static void ResetCurrentUnlockingSkin();
  static void Save();

  static void Initialize();

 private:
  static void OnReset();
  static void OnLuckyBoxHandled();
  static void OnLuckyBoxSkinHandled();
  static void OnLuckyBoxPopupHidden();
};

}  // namespace Kestro::Application::Managers
