/*
 * Tracks the skin a player is unlocking bit by bit and decides whether the lucky box is offered.
 * GetCurrentUnlockingSkin fixes the target, AddPercents fills its progress, and the collected and
 * rejected events clear the state again. The offer rests on two flags: one armed by each Reset and
 * held in memory only, the other set when progress is full and saved, so that it lasts into the
 * next level. Handling the box clears both flags; handling the skin clears the target and its
 * progress instead.
 */
#include "game/rewards/LuckyBoxManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "framework/core/BootTable.h"
#include "framework/core/FrameworkEvents.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/generation/world/LevelsManager.h"
#include "game/rewards/store/ItemsManager.h"
#include "game/tutorial/TutorialManager.h"

namespace Kestro::Application::Managers {

namespace {
using Kestro::Managers::StorageManager;

struct LuckyBoxManagerState {
  std::int32_t currentUnlockingSkinIndex = -1;
  std::int32_t currentUnlockProgress = 0;
  // Not stored: it is false after a start until the first Reset arms it.
  bool isLuckyBoxAvailable = false;
  bool isPreviousLevelSkinReady = false;
};
LuckyBoxManagerState& Slot() { return Runtime::Current().ManagerState<LuckyBoxManagerState>(LuckyBoxManager::bootKey); }

// The remainder as the rule means it: with f = 0 the remainder is the dividend itself.
bool IsMultipleOf(std::int32_t value, std::int32_t f) { return (f == 0 ? value : value % f) == 0; }
}  // namespace

void LuckyBoxManager::Initialize() {
  Kestro::Events::Reset() += Subscriber(&LuckyBoxManager::OnReset);
  Events::LuckyBoxCollected() += Subscriber(&LuckyBoxManager::OnLuckyBoxHandled);
  Events::LuckyBoxRejected() += Subscriber(&LuckyBoxManager::OnLuckyBoxHandled);
  Events::LuckyBoxSkinCollected() += Subscriber(&LuckyBoxManager::OnLuckyBoxSkinHandled);
  Events::LuckyBoxSkinRejected() += Subscriber(&LuckyBoxManager::OnLuckyBoxSkinHandled);
  Events::LuckyBoxPopupHidden() += Subscriber(&LuckyBoxManager::OnLuckyBoxPopupHidden);
  LuckyBoxManagerState& s = Slot();
  s.currentUnlockingSkinIndex = StorageManager::GetInt(currentUnlockingIndexKey, -1);
  // The clamp keeps a damaged stored value within 0 to 100, the range AddPercents counts in.
  s.currentUnlockProgress = std::clamp(StorageManager::GetInt(skinUnlockProgressKey, 0), 0, fullProgress);
  s.isPreviousLevelSkinReady = StorageManager::GetBool(previousLevelSkinReadyKey, false);
}

std::int32_t LuckyBoxManager::GetCurrentUnlockingSkinProgress() { return Slot().currentUnlockProgress; }
std::int32_t LuckyBoxManager::currentUnlockingSkinIndex() { return Slot().currentUnlockingSkinIndex; }
bool LuckyBoxManager::isLuckyBoxAvailable() { return Slot().isLuckyBoxAvailable; }
bool LuckyBoxManager::isPreviousLevelSkinReady() { return Slot().isPreviousLevelSkinReady; }
std::int32_t LuckyBoxManager::luckyBoxFrequency() { return SettingsManager::application().levelsWithLuckyBoxFrequency; }

bool LuckyBoxManager::IsLuckyBoxAvailable() {
  const LuckyBoxManagerState& s = Slot();
  const std::int32_t level = LevelsManager::GetCurrentLevel();
  const std::int32_t f = luckyBoxFrequency();
  // With a frequency of 5, level 10 passes here and level 11 passes below, since 11 - 1 is 10.
  // With a frequency of 0 only level 0 passes the multiple test here, and only level 1 passes it
  // below.
  const bool onItsLevel = !TutorialManager::isCurrentLevelTutorial() && IsMultipleOf(level, f) && s.isLuckyBoxAvailable;
  // Does not look at isLuckyBoxAvailable; the offer ends because OnLuckyBoxHandled clears this
  // flag as well.
  const bool afterTheSkin = IsMultipleOf(level - 1, f) && s.isPreviousLevelSkinReady;
  return onItsLevel || afterTheSkin;
}

// More than a getter: the first call with no target picks one and saves it, so that later calls
// and restarts keep the same skin. The result is null when no skin is locked, and also when the
// remembered skin is not among the locked ones; callers must expect both.
ItemCell* LuckyBoxManager::GetCurrentUnlockingSkin() {
  LuckyBoxManagerState& s = Slot();
  const std::vector<ItemCell*> locked = ItemsManager::GetItemsAvaliableToUnlock(ItemType::Skin);
  if (locked.empty()) {
    s.currentUnlockingSkinIndex = -1;
    s.currentUnlockProgress = 0;
    return nullptr;
  }
  if (s.currentUnlockingSkinIndex == -1) {
    ItemCell* chosen = locked[static_cast<std::size_t>(
        Runtime::Current().world().random().Range(0, static_cast<int>(locked.size())))];
    s.currentUnlockingSkinIndex = chosen->index;
    // Progress belongs to one skin, so a new target starts from zero.
    s.currentUnlockProgress = 0;
    Save();
    return chosen;
  }
  const auto it = std::find_if(locked.begin(), locked.end(),
                               [&](const ItemCell* c) { return c->index == s.currentUnlockingSkinIndex; });
  return it == locked.end() ? nullptr : *it;
}

void LuckyBoxManager::AddPercents(std::int32_t value) {
  LuckyBoxManagerState& s = Slot();
  // 80 plus 35 stops at 100, and the surplus is not carried to the next skin. The cap also makes
  // the equality test below reliable.
  s.currentUnlockProgress = std::min(s.currentUnlockProgress + value, fullProgress);
  if (s.currentUnlockProgress == fullProgress) {
    Events::LuckyBoxSkinAvailable().Call();
    // Set before Save, so a restart between the two levels does not lose the offer.
    s.isPreviousLevelSkinReady = true;
  }
  Save();
  // Raised after saving, on every call, whether or not the skin was completed.
  Events::LuckyBoxProgressUpdated().Call();
}

void LuckyBoxManager::ResetCurrentUnlockingSkin() {
  LuckyBoxManagerState& s = Slot();
  s.currentUnlockingSkinIndex = -1;
  s.currentUnlockProgress = 0;
  Save();
}

void LuckyBoxManager::Save() {
  const LuckyBoxManagerState& s = Slot();
  StorageManager::SetInt(currentUnlockingIndexKey, s.currentUnlockingSkinIndex);
  StorageManager::SetInt(skinUnlockProgressKey, s.currentUnlockProgress);
  StorageManager::SetBool(previousLevelSkinReadyKey, s.isPreviousLevelSkinReady);
  StorageManager::Save();
}

void LuckyBoxManager::OnReset() { Slot().isLuckyBoxAvailable = true; }

void LuckyBoxManager::OnLuckyBoxHandled() {
  LuckyBoxManagerState& s = Slot();
  s.isLuckyBoxAvailable = false;
  s.isPreviousLevelSkinReady = false;
  Save();
}

// Refusing the skin costs its progress just as collecting it does. The next
// GetCurrentUnlockingSkin draws again among the skins still locked, which may include a refused
// one. The previous-level flag stays set, so the box can still come on the next level.
void LuckyBoxManager::OnLuckyBoxSkinHandled() { ResetCurrentUnlockingSkin(); }

// Changes no state; it tells listeners to read the progress again once the popup is gone.
void LuckyBoxManager::OnLuckyBoxPopupHidden() { Events::LuckyBoxProgressUpdated().Call(); }

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::LuckyBoxManager::bootKey,
                         &Kestro::Application::Managers::LuckyBoxManager::Initialize)
