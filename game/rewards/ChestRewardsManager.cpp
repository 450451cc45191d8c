/*
 * Fills the chest room with rewards and pays them out. Showing the room picks a skin to unlock,
 * draws the best coin amount and builds the shuffled list; GetNextScenarioReward then takes one
 * reward from its front per call, and Reward::Receive pays it. Receiving a best reward raises
 * ChestBestRewardOpened, which comes back here to end easy mode and save that.
 */
#include "game/rewards/ChestRewardsManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "framework/core/BootTable.h"
#include "framework/core/FrameworkEvents.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/rewards/CounterManager.h"
#include "game/rewards/KeysManager.h"
#include "game/rewards/store/ItemsManager.h"

namespace Kestro::Application::Managers {

namespace {
using Kestro::Managers::StorageManager;
using Reward = ChestRewardsManager::Reward;

struct ChestRewardsManagerState {
  std::deque<Reward> currentScenario;
  std::int32_t skinRewardCellIndex = -1;  // -1: no skin can be unlocked
  bool isEasyMode = true;
  std::int32_t currentBestCoinsRewardAmount = 100;
};
ChestRewardsManagerState& Slot() {
  return Runtime::Current().ManagerState<ChestRewardsManagerState>(ChestRewardsManager::bootKey);
}
Engine::Random& Rng() { return Runtime::Current().world().random(); }
}  // namespace

void ChestRewardsManager::Initialize() {
  Kestro::Events::ApplicationLoaded() += Subscriber(&ChestRewardsManager::OnApplicationLoaded);
  Events::PlayerKeyCollected() += Subscriber(&ChestRewardsManager::OnPlayerKeyCollected);
  Events::ChestsPopupShown() += Subscriber(&ChestRewardsManager::OnChestsPopupShown);
  Events::ChestBestRewardOpened() += Subscriber(&ChestRewardsManager::OnChestBestRewardOpened);
  Events::FinishState() += Subscriber(&ChestRewardsManager::OnFinishState);
}

bool ChestRewardsManager::IsChestRoomAvaliable() { return KeysManager::GetKeysCount() > 2; }

std::deque<Reward> ChestRewardsManager::rewardsPool() {
  std::deque<Reward> pool;
  for (std::int32_t amount : {10, 5, 15, 50, 10, 5, 15, 50, 10}) pool.push_back({Reward::Type::Coins, amount, false});
  return pool;
}

Reward ChestRewardsManager::GetBestReward() { return {Reward::Type::Coins, Slot().currentBestCoinsRewardAmount, true}; }
Reward ChestRewardsManager::GetBestSkinReward() { return {Reward::Type::Skin, 0, true}; }
bool ChestRewardsManager::isEasyMode() { return Slot().isEasyMode; }
std::int32_t ChestRewardsManager::currentBestCoinsRewardAmount() { return Slot().currentBestCoinsRewardAmount; }
std::int32_t ChestRewardsManager::bestRewardProbability() {
  return SettingsManager::application().chestBestRewardProbability;
}
const std::deque<Reward>& ChestRewardsManager::currentScenario() { return Slot().currentScenario; }

// Null when AssignSkinRewardCell found nothing to unlock; callers must test for it, as Receive
// does.
ItemCell* ChestRewardsManager::GetSkinRewardCell() {
  const std::int32_t index = Slot().skinRewardCellIndex;
  return index < 0 ? nullptr : &ItemsManager::GetItemCell(index);
}

Reward ChestRewardsManager::GetNextScenarioReward() {
  ChestRewardsManagerState& s = Slot();
  // After nine rewards the next call shuffles a new list, with the best amount left as it was.
  if (s.currentScenario.empty()) RefreshRewardsScenario();
  // Copied before the pop, which destroys the element in the deque.
  const Reward next = s.currentScenario.front();
  s.currentScenario.pop_front();
  return next;
}

void ChestRewardsManager::AssignSkinRewardCell() {
  const std::vector<ItemCell*> locked = ItemsManager::GetItemsAvaliableToUnlock(ItemType::Skin);
  // Keeps the cell's own index, not its position among the locked ones, because GetSkinRewardCell
  // looks it up in ItemsManager.
  Slot().skinRewardCellIndex =
      locked.empty() ? -1 : locked[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(locked.size())))]->index;
}

void ChestRewardsManager::RefreshCurrentBestCoinsRewardAmount() {
  // Draws 100 to 499 and rounds down to a full hundred by integer division: 370 / 100 * 100 is
  // 300. Each of 100, 200, 300 and 400 covers a hundred of the drawn values.
  Slot().currentBestCoinsRewardAmount = Rng().Range(100, 500) / 100 * 100;
}

void ChestRewardsManager::RefreshRewardsScenario() {
  ChestRewardsManagerState& s = Slot();
  std::deque<Reward> list = rewardsPool();
  // Fisher-Yates from the back, on the world's generator so a seeded run repeats.
  for (int i = static_cast<int>(list.size()) - 1; i > 0; --i)
    std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(Rng().Range(0, i + 1))]);
  if (s.isEasyMode) {
    // Replaces one of the first three entries, so the list keeps nine rewards and the best one
    // comes by the third chest. It has to follow the shuffle, which could otherwise carry it
    // further back.
    list[static_cast<std::size_t>(Rng().Range(0, easyModeBestRewardChests))] = GetBestReward();
  } else if (Rng().Range(0, 100) <= bestRewardProbability()) {
    // r in 0..99 and r <= p: the chance is (p + 1) %, so 0 still gives 1 % and -1 never.
    list[static_cast<std::size_t>(Rng().Range(0, chestsCount))] = GetBestReward();
  }
  s.currentScenario = std::move(list);
}

void Reward::Receive() const {
  if (type == Type::Skin) {
    if (ItemCell* cell = ChestRewardsManager::GetSkinRewardCell()) {
      ItemsManager::UnlockItem(*cell);
      ItemsManager::SetItemSelected(*cell);
    }
  } else {
    // Promised (saved with the key that opened the chest) when the chest opened; credited and
    // saved now that its coin has landed.
    CounterManager::AddPromisedCurrency(amount);
  }
  // Raised last, after the payout, and for a best skin reward even when no cell was there to
  // unlock.
  if (isBest) Events::ChestBestRewardOpened().Call();
}

// With no stored flag the player counts as new and starts in easy mode.
void ChestRewardsManager::OnApplicationLoaded() { Slot().isEasyMode = StorageManager::GetBool(easyModeKey, true); }

void ChestRewardsManager::OnPlayerKeyCollected() {
  KeysManager::AddKeys(1);
  SaveEasyMode();
}

// The best amount must be drawn before the list, which copies it through GetBestReward; the other
// way round the list would carry the previous amount.
void ChestRewardsManager::OnChestsPopupShown() {
  AssignSkinRewardCell();
  RefreshCurrentBestCoinsRewardAmount();
  RefreshRewardsScenario();
}

void ChestRewardsManager::OnChestBestRewardOpened() {
  Slot().isEasyMode = false;
  SaveEasyMode();
}

// Sets no value of its own: it only flushes what has already been written to storage.
void ChestRewardsManager::OnFinishState() { StorageManager::Save(); }

void ChestRewardsManager::SaveEasyMode() {
  StorageManager::SetBool(easyModeKey, Slot().isEasyMode);
  StorageManager::Save();
}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::ChestRewardsManager::bootKey,
                         &Kestro::Application::Managers::ChestRewardsManager::Initialize)
