/*
 * Keeps the player's chest keys and decides whether the current level carries one. Initialize
 * loads the stored numbers and subscribes to two events: a pick-up moves the level the gap is
 * counted from, and a finished level drops the remembered answer. IsKeyAvailable compares the
 * current level with that base plus the drawn gap. Changes to the counts, the base or the gap end
 * in Save.
 */
#include "game/rewards/KeysManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/generation/world/LevelsManager.h"
#include "game/rewards/CounterManager.h"

namespace Kestro::Application::Managers {

namespace {
using Kestro::Managers::StorageManager;

struct KeysManagerState {
  std::int32_t keysCount = 0;
  std::int32_t waitingKeys = 0;  // held when the player left, above the launch's clamp
  // The answer for the level being prepared: asked again before its race ends (the launch runs
  // two resets, each laying the track), it stays the same.
  bool decided = false;
  // Compared with the current level, so a remembered answer is not reused for another level even
  // if no finish event came between.
  std::int32_t decidedLevel = -1;
  bool decidedAnswer = false;
  std::int32_t lastLevelKeyCollected = 0;
  // A gap counted in levels, not a level number; -1 means none has been drawn yet.
  std::int32_t lastRandomLevel = -1;
};
KeysManagerState& Slot() {
  return Runtime::Current().ManagerState<KeysManagerState>(KeysManager::bootKey);
}
}  // namespace

void KeysManager::Initialize() {
  KeysManagerState& s = Slot();
  const std::int32_t stored = std::clamp(StorageManager::GetInt(keysCountKey, 0), 0, maxKeys);
  // A stored 3 becomes 2 held and 1 waiting. Save writes their sum, so quitting again before the
  // waiting key is returned still stores 3.
  s.keysCount = std::min(stored, 2);
  s.waitingKeys = stored - s.keysCount;
  s.lastLevelKeyCollected = StorageManager::GetIntInRange(lastLevelCollectedKey, 0, 0, CounterManager::maxLevel);
  s.lastRandomLevel = StorageManager::GetIntInRange(lastRandomLevelKey, -1, -1, CounterManager::maxLevel);
  Events::PlayerKeyCollected() += Subscriber(&KeysManager::OnPlayerKeyCollected);
  Kestro::Events::LevelFinished() += Subscriber(&KeysManager::OnLevelFinished);
}

std::int32_t KeysManager::GetKeysCount() { return Slot().keysCount; }
std::int32_t KeysManager::GetLastLevelKeyCollected() { return Slot().lastLevelKeyCollected; }
std::int32_t KeysManager::GetLastRandomLevel() { return Slot().lastRandomLevel; }
std::int32_t KeysManager::levelsWithKeysFrequencyMin() { return SettingsManager::application().levelsWithKeysFrequencyMin; }
std::int32_t KeysManager::levelsWithKeysFrequencyMax() { return SettingsManager::application().levelsWithKeysFrequencyMax; }

void KeysManager::AddKeys(std::int32_t count) {
  KeysManagerState& s = Slot();
  s.keysCount = std::clamp(s.keysCount + count, 0, maxKeys);
  Events::ChestTokensCountChanged().Call();
  Save();
}

void KeysManager::RemoveKeys(std::int32_t count) {
  KeysManagerState& s = Slot();
  s.keysCount = std::clamp(s.keysCount - count, 0, maxKeys);
  Events::ChestTokensCountChanged().Call();
  Save();
}

// With bounds 2 and 4 the call is Range(2, 5), which gives 2, 3 or 4. Saving here keeps the same
// gap after a restart.
void KeysManager::DrawGap() {
  // Both bounds inclusive; the world's integer draw excludes its upper end.
  Slot().lastRandomLevel =
      Runtime::Current().world().random().Range(levelsWithKeysFrequencyMin(), levelsWithKeysFrequencyMax() + 1);
  Save();
}

bool KeysManager::IsKeyAvailable() {
  KeysManagerState& s = Slot();
  const std::int32_t level = LevelsManager::GetCurrentLevel();
  // Evaluating twice would be wrong, not just wasteful: a yes replaces the gap below, so a second
  // comparison could turn it into a no.
  if (s.decided && s.decidedLevel == level) return s.decidedAnswer;
  if (s.lastRandomLevel == -1) DrawGap();
  // With the last pick-up on level 4 and a gap of 3, only level 7 matches. Waiting keys count as
  // held, so 2 held and 1 waiting rule a key out.
  const bool available = level == s.lastLevelKeyCollected + s.lastRandomLevel && level >= 1 &&
                         s.lastLevelKeyCollected != level && s.keysCount + s.waitingKeys <= 2;
  if (available) DrawGap();
  s.decided = true;
  s.decidedLevel = level;
  s.decidedAnswer = available;
  return available;
}

void KeysManager::ReturnWaitingKeys() {
  KeysManagerState& s = Slot();
  if (s.waitingKeys == 0) return;
  const std::int32_t waiting = s.waitingKeys;
  // Cleared before AddKeys, whose Save adds waitingKeys to the count: with 0 held and 1 waiting,
  // clearing it later would store 2 instead of 1.
  s.waitingKeys = 0;
  AddKeys(waiting);
}

void KeysManager::OnLevelFinished(std::int32_t) { Slot().decided = false; }  // the next start decides anew

void KeysManager::OnPlayerKeyCollected() {
  Slot().lastLevelKeyCollected = LevelsManager::GetCurrentLevel();
  Save();
}

void KeysManager::Save() {
  const KeysManagerState& s = Slot();
  // Held and waiting keys can together exceed the limit, so 3 held and 1 waiting are stored as 3.
  StorageManager::SetInt(keysCountKey, std::min(s.keysCount + s.waitingKeys, maxKeys));
  StorageManager::SetInt(lastLevelCollectedKey, s.lastLevelKeyCollected);
  StorageManager::SetInt(lastRandomLevelKey, s.lastRandomLevel);
  StorageManager::Save();
}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::KeysManager::bootKey,
                         &Kestro::Application::Managers::KeysManager::Initialize)
