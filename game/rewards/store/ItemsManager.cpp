/*
 * Builds the store's catalogue at boot and answers questions about it by filtering one list of
 * cells. A cell's catalogue index is also its position in that list and the value stored as a
 * choice. Choices live in memory and are copied to storage by Save, while WriteOwnedAndSelected
 * goes to storage alone and leaves the memory state for later calls to catch up.
 */
#include "game/rewards/store/ItemsManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/rewards/store/StoreData.h"

namespace Kestro::Application::Managers {

namespace {
using Kestro::Managers::StorageManager;

struct ItemsState {
  // Owns the cells. Each sits in its own allocation, so the plain pointers in itemCells stay valid
  // while this vector grows.
  std::vector<std::unique_ptr<ItemCell>> cells;
  std::vector<ItemCell*> itemCells;  // catalogue order
  std::map<ItemType, std::int32_t> currentSelectedIndexes;
};

ItemsState& Slot() { return Runtime::Current().ManagerState<ItemsState>(ItemsManager::bootKey); }

// Returns a new list in catalogue order, so its front is the first item of the kind. The pointers
// in it are borrowed from ItemsState.
std::vector<ItemCell*> Where(ItemType type, bool (*keep)(const ItemCell&)) {
  std::vector<ItemCell*> out;
  for (ItemCell* cell : Slot().itemCells)
    if (cell->data.itemType == type && keep(*cell)) out.push_back(cell);
  return out;
}

ItemCell& PickRandom(const std::vector<ItemCell*>& from, const char* what) {
  if (from.empty()) throw std::out_of_range(what);
  // The upper end is excluded, so three candidates give 0, 1 or 2. An empty list has already
  // thrown, which keeps the range from being empty.
  const int i = Runtime::Current().world().random().Range(0, static_cast<int>(from.size()));
  return *from[static_cast<std::size_t>(i)];
}
}  // namespace

void ItemsManager::Initialize() {
  ItemsState& s = Slot();
  // Starts from an empty catalogue; cells from an earlier run are destroyed, and pointers to them
  // end here.
  s = ItemsState{};
  StoreData data = StoreData::Load();
  for (std::size_t i = 0; i < data.itemCells.size(); ++i) {
    auto cell = std::make_unique<ItemCell>(static_cast<std::int32_t>(i), std::move(data.itemCells[i]));
    cell->Load();
    // The plain pointer is taken before the move on the next line, which leaves cell null.
    s.itemCells.push_back(cell.get());
    s.cells.push_back(std::move(cell));
  }
  for (ItemType type : {ItemType::Skin, ItemType::Stick}) {
    ItemCell& first = *GetItemCellsOfType(type).front();
    s.currentSelectedIndexes[type] = StorageManager::GetInt(GetSelectionStorageKey(type), first.index);
    // A stored choice outside the catalogue or of the other kind (damaged storage) falls back to the first.
    const std::int32_t chosen = s.currentSelectedIndexes[type];
    // The bounds are tested first because the kind test indexes the list. In a catalogue of skin,
    // skin, pole, a stored pole choice of 1 is in range but names a skin, so it becomes 2.
    if (chosen < 0 || chosen >= static_cast<std::int32_t>(s.itemCells.size()) ||
        s.itemCells[static_cast<std::size_t>(chosen)]->data.itemType != type)
      s.currentSelectedIndexes[type] = first.index;
    // Runs whatever the stored state was, so the item that the choice falls back to is owned.
    first.Unlock();
  }
}

std::string ItemsManager::GetSelectionStorageKey(ItemType type) {
  return std::string(selectedKeyPrefix) + ItemTypeName(type);
}

ItemCell& ItemsManager::GetItemCell(std::int32_t index) {
  ItemsState& s = Slot();
  if (index < 0 || index >= static_cast<std::int32_t>(s.itemCells.size()))
    throw std::out_of_range("no store item " + std::to_string(index));
  return *s.itemCells[static_cast<std::size_t>(index)];
}

const std::vector<ItemCell*>& ItemsManager::GetItemCells() { return Slot().itemCells; }

std::vector<ItemCell*> ItemsManager::GetItemCellsOfType(ItemType type) {
  return Where(type, [](const ItemCell&) { return true; });
}
std::vector<ItemCell*> ItemsManager::GetUnlockedItemsOfType(ItemType type) {
  return Where(type, [](const ItemCell& c) { return !c.IsLocked(); });
}
std::vector<ItemCell*> ItemsManager::GetLockedItemsOfType(ItemType type) {
  return Where(type, [](const ItemCell& c) { return c.IsLocked(); });
}
std::vector<ItemCell*> ItemsManager::GetItemsAvaliableToUnlock(ItemType type) {
  return Where(type, [](const ItemCell& c) { return c.IsUnlockAvaliable(); });
}

ItemCell& ItemsManager::GetRandomItemOfType(ItemType type) {
  return PickRandom(GetItemCellsOfType(type), "no store item of that type");
}
ItemCell& ItemsManager::GetRandomLockedItemOfType(ItemType type) {
  return PickRandom(GetLockedItemsOfType(type), "no locked store item of that type");
}

// Initialize fills in Skin and Stick; asking for a kind without an entry, such as None, makes at()
// throw std::out_of_range.
std::int32_t ItemsManager::GetSelectionIndexOfType(ItemType type) { return Slot().currentSelectedIndexes.at(type); }
ItemCell& ItemsManager::GetSelectedItemOfType(ItemType type) { return GetItemCell(GetSelectionIndexOfType(type)); }

ItemCell& ItemsManager::GetStickItemFor(bool isPlayer) {
  if (isPlayer) return GetSelectedItemOfType(ItemType::Stick);
  // The second pole of the catalogue (the only one when there is one), found in place: every bot's
  // new pole asks during a race.
  ItemCell* first = nullptr;
  for (ItemCell* cell : Slot().itemCells) {
    if (cell->data.itemType != ItemType::Stick) continue;
    // Reached with first set only at the second pole: with poles at indexes 3, 5 and 8 the cell at
    // 5 is returned.
    if (first) return *cell;
    first = cell;
  }
  if (!first) throw std::out_of_range("no store item of type Stick");
  return *first;
}

float ItemsManager::GetPriceOfNextItem(ItemType type) { return type == ItemType::Stick ? stickPrice : 0.0f; }

void ItemsManager::UnlockItem(ItemCell& cell) {
  // The cell is unlocked before the event, so listeners that ask for the unlocked items already
  // find it. Nothing is flushed here.
  cell.Unlock();
  Events::StoreItemUnlocked().Call();
}

void ItemsManager::SetItemSelected(ItemCell& cell) {
  // Memory and storage are updated before the events, so a listener calling GetSelectedItemOfType
  // gets the new item.
  Slot().currentSelectedIndexes[cell.data.itemType] = cell.index;
  Save();
  Events::StoreItemSelected().Call(&cell);
  Events::StoreItemUpdated().Call(&cell);
}

// The cell's currentState and the choice in memory stay as they were, so queries keep giving the
// old answers. Until SetItemSelected runs, a call to Save would write the old choice over the one
// written here.
void ItemsManager::WriteOwnedAndSelected(const ItemCell& cell) {
  StorageManager::SetInt(cell.GetStateStorageKey(), static_cast<std::int32_t>(ItemCell::State::Unlocked));
  StorageManager::SetInt(GetSelectionStorageKey(cell.data.itemType), cell.index);
}

void ItemsManager::Save() {
  ItemsState& s = Slot();
  for (ItemType type : {ItemType::Skin, ItemType::Stick})
    StorageManager::SetInt(GetSelectionStorageKey(type), s.currentSelectedIndexes.at(type));
  // Flushes the whole storage, so values set earlier without a flush, such as those of
  // WriteOwnedAndSelected, go out with the choices.
  StorageManager::Save();
}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::ItemsManager::bootKey,
                         &Kestro::Application::Managers::ItemsManager::Initialize)
