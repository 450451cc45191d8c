/*
 * Holds the ownership state of one store item, saves it under a key of its own and answers whether
 * the item can be won now. Unlock changes the state, stores it and then tells listeners, in that
 * order, so they never see an old state.
 */
#include "game/rewards/store/ItemCell.h"

#include <string>

#include "framework/resources/storage/StorageManager.h"
#include "game/core/EventPayloads.h"
#include "game/core/Events.h"
#include "game/rewards/CounterManager.h"
#include "game/rewards/store/ItemsManager.h"

namespace Kestro::Application::Managers {

using Kestro::Managers::StorageManager;

const char* ItemTypeName(ItemType type) {
  switch (type) {
    case ItemType::Skin: return "Skin";
    case ItemType::Stick: return "Stick";
    case ItemType::None: break;
  }
  return "None";
}

void ItemCell::Unlock() {
  currentState = State::Unlocked;
  Save();
  Events::StoreItemUpdated().Call(this);
}

bool ItemCell::IsUnlockAvaliable() const {
  if (currentState != State::Locked) return false;
  switch (data.unlockType) {
    case UnlockType::ChestReward: return true;
    case UnlockType::Coins:
      // A balance equal to the price is enough: 250 coins buy an item at 250. The price depends on
      // the item type, not on this cell.
      return ItemsManager::GetPriceOfNextItem(data.itemType) <= static_cast<float>(CounterManager::values().currency);
    case UnlockType::None: break;
  }
  return false;
}

// Index 7 gives "item.cell.state.7". Reordering the catalogue would therefore hand saved ownership
// to different items.
std::string ItemCell::GetStateStorageKey() const { return stateKeyPrefix + std::to_string(index); }

void ItemCell::Load() {
  const std::int32_t stored = StorageManager::GetInt(GetStateStorageKey(), static_cast<std::int32_t>(State::Locked));
  // Anything but the two known states (a damaged value) reads as locked: items are only ever won.
  currentState = stored == static_cast<std::int32_t>(State::Unlocked) ? State::Unlocked : State::Locked;
}

void ItemCell::Save() const { StorageManager::SetInt(GetStateStorageKey(), static_cast<std::int32_t>(currentState)); }

}  // namespace Kestro::Application::Managers

namespace {
// Traces represent a cell by its catalogue index alone.
Engine::Value WriteCell(const void* object) {
  const auto* cell = static_cast<const Kestro::Application::Managers::ItemCell*>(object);
  return Engine::Value(cell->index);
}
const Kestro::Application::TraceWriterRegistrar<Kestro::Application::Managers::ItemCell> cellTraceWriter{&WriteCell};
}  // namespace
