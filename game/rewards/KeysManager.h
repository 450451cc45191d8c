#pragma once
// Chest keys held (0 to 3), and which levels put a key on the track: a key comes on the level a
// drawn gap after the level where the player last picked one up, never while three are held and
// never on the first level. The stored count comes back clamped to 0..2 (a player who left
// holding three keys comes back with two); the third is not lost but kept waiting, stored, and
// given back at the end of the next race, so the chest room opens there. Every change is saved
// at once.
#include <cstdint>

namespace Kestro::Application::Managers {

class KeysManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.KeysManager";
  static constexpr const char* keysCountKey = "tokensCount";
  static constexpr const char* lastLevelCollectedKey = "lastLevelCollected";
  static constexpr const char* lastRandomLevelKey = "lastRandomLevel";
  static constexpr std::int32_t maxKeys = 3;
  KeysManager() = delete;

  static std::int32_t GetKeysCount();
  static std::int32_t GetLastLevelKeyCollected();
  static std::int32_t GetLastRandomLevel();
  static std::int32_t levelsWithKeysFrequencyMin();
  static std::int32_t levelsWithKeysFrequencyMax();

  // Clamp to 0..3, raise ChestTokensCountChanged, save.
  static void AddKeys(std::int32_t count);
  static void RemoveKeys(std::int32_t count);
  // Whether the level being played carries a key; a yes draws the next gap. Decided once per
  // level start: asked again before the level's race has finished, the answer stays.
  static bool IsKeyAvailable();
  // Gives back the keys held over from the last launch (see above); the end of a race calls it.
  static void ReturnWaitingKeys();
  static void Save();

  static void Initialize();

 private:
  static void DrawGap();
  static void OnPlayerKeyCollected();
  static void OnLevelFinished(std::int32_t level);
};

}  // namespace Kestro::Application::Managers
