/*
 * Keeps the player's level, coins and scores in one shared Values and copies the lasting ones to
 * storage. Events drive it: loading restores the values, a collected coin adds to the balance in
 * memory, and finishing or restarting a level saves. Won coins can take two steps, PromiseCurrency
 * and then AddPromisedCurrency, so that coins stored as still in flight can be credited at the
 * next load. Balance changes are clamped and announced through CurrencyChanged.
 */
#include "game/rewards/CounterManager.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/Events.h"
#include "game/generation/world/LevelsManager.h"

namespace Kestro::Application::Managers {

namespace {
using Kestro::Managers::StorageManager;

CounterManager::Values& Slot() {
  return Runtime::Current().ManagerState<CounterManager::Values>(CounterManager::bootKey);
}
}  // namespace

void CounterManager::Initialize() {
  Slot();
  Kestro::Events::ApplicationLoaded() += Subscriber(&CounterManager::OnApplicationLoaded);
  Kestro::Events::PreReset() += Subscriber(&CounterManager::OnPreReset);
  Kestro::Events::LevelFinished() += Subscriber(&CounterManager::OnLevelFinished);
  Events::LevelRestarted() += Subscriber(&CounterManager::OnLevelRestarted);
  Events::PlayerCoinCollected() += Subscriber(&CounterManager::OnPlayerCoinCollected);
}

void CounterManager::OnApplicationLoaded() {
  Values& v = Slot();
  // A damaged or hand-edited save falls back per value; the rest of the progress stays.
  constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
  v.level = StorageManager::GetIntInRange(levelKey, 0, 0, maxLevel);
  v.currency = StorageManager::GetIntInRange(currencyKey, 0, 0, most);
  v.score.best = StorageManager::GetIntInRange(bestScoreKey, 0, 0, most);
  // Coins still flying when the game stopped: theirs all the same.
  v.currencyOnTheWay = 0;
  if (const std::int32_t onTheWay = StorageManager::GetIntInRange(currencyOnTheWayKey, 0, 0, most); onTheWay > 0) {
    // Added in 64 bits and capped, so 2147483640 + 50 gives 2147483647 instead of overflowing.
    v.currency = static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(v.currency) + onTheWay, most));
    Runtime::Current().world().log().Info(fmt::format("{} coins won before the last stop were credited", onTheWay));
    // Stores the new balance together with the zero on the way; without it the same coins would be
    // credited again at the next start.
    Save();
  }
  // Runs after the loading, so listeners to CurrencyChanged(0) find the restored balance.
  Reset();
}

void CounterManager::OnPreReset() { Reset(); }

void CounterManager::Reset() {
  Values& v = Slot();
  v.score.update = false;
  v.score.current = 0;
  v.levelCurrency = 0;
  Events::CurrencyChanged().Call(0);
  Events::ScoreChanged().Call();
}

// A lost level or a won bonus level keeps the number, but the save still happens and also stores
// the coins OnPlayerCoinCollected added only in memory.
void CounterManager::OnLevelFinished(std::int32_t level) {
  if (LevelsManager::isCurrentLevelSucceed() && !LevelsManager::IsBonusLevel()) Slot().level = std::min(level + 1, maxLevel);
  Save();
}

// Steps the level back by one before saving: 8 becomes 7, and 0 stays 0.
void CounterManager::OnLevelRestarted() {
  Slot().level = std::max(Slot().level - 1, 0);
  Save();
}

void CounterManager::OnPlayerCoinCollected() { AddCurrency(1); }

namespace {
// Coins stay between 0 and the most an int holds: a full purse stays full instead of wrapping.
std::int32_t Purse(std::int64_t coins) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(coins, 0, std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void CounterManager::AddCurrency(std::int32_t value) {
  // The cast comes before the sum: adding two 32-bit values first could overflow before Purse sees
  // the result.
  Slot().currency = Purse(static_cast<std::int64_t>(Slot().currency) + value);
  Events::CurrencyChanged().Call(value);
}

void CounterManager::RemoveCurrency(std::int32_t value) {
  Slot().currency = Purse(static_cast<std::int64_t>(Slot().currency) - value);
  Events::CurrencyChanged().Call(-value);
}

void CounterManager::PromiseCurrency(std::int32_t value) {
  Values& v = Slot();
  v.currencyOnTheWay = Purse(static_cast<std::int64_t>(v.currencyOnTheWay) + value);
  StorageManager::SetInt(currencyOnTheWayKey, v.currencyOnTheWay);
}

// With 300 promised and a balance of 50, this leaves 0 on the way and 350 in the balance, and the
// one Save at the end writes both.
void CounterManager::AddPromisedCurrency(std::int32_t value) {
  Values& v = Slot();
  v.currencyOnTheWay = Purse(static_cast<std::int64_t>(v.currencyOnTheWay) - value);
  AddCurrency(value);
  Save();
}

// Changes memory only: no event, no save, and the next Reset clears the tally.
void CounterManager::MultiplyLevelCurrency(std::int32_t multiplier) { Slot().levelCurrency *= multiplier; }

void CounterManager::Save() {
  const Values& v = Slot();
  StorageManager::SetInt(bestScoreKey, v.score.best);
  StorageManager::SetInt(levelKey, v.level);
  StorageManager::SetInt(currencyKey, v.currency);
  StorageManager::SetInt(currencyOnTheWayKey, v.currencyOnTheWay);
  StorageManager::Save();
}

const CounterManager::Values& CounterManager::values() { return Slot(); }

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::CounterManager::bootKey,
                         &Kestro::Application::Managers::CounterManager::Initialize)
