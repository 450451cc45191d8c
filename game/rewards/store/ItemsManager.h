#pragma once
// The store's catalogue of runner skins and poles: which items the player owns and which one of
// each kind is chosen. Loaded once at boot from "Json/structure.store.items" with the looks of the
// store settings; the first item of each kind is always owned (re-unlocked at every start), and
// the choice of each kind is saved under "store.selected.item" followed by "Skin" or "Stick",
// defaulting to that first item, so nothing is saved until the player chooses.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/rewards/store/ItemCell.h"

namespace Kestro::Application::Managers {

class ItemsManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.ItemsManager";
  static constexpr const char* selectedKeyPrefix = "store.selected.item";
  static constexpr float stickPrice = 500.0f;
  using ItemType = Managers::ItemType;
  using UnlockType = Managers::UnlockType;
  using ItemCell = Managers::ItemCell;
  ItemsManager() = delete;

  static ItemCell& GetItemCell(std::int32_t index);  // std::out_of_range outside the catalogue
  static const std::vector<ItemCell*>& GetItemCells();
  static std::vector<ItemCell*> GetItemCellsOfType(ItemType type);
  static ItemCell& GetRandomItemOfType(ItemType type);
  // std::out_of_range when none of the type is locked.
  static ItemCell& GetRandomLockedItemOfType(ItemType type);
  static std::vector<ItemCell*> GetItemsAvaliableToUnlock(ItemType type);
  static std::vector<ItemCell*> GetUnlockedItemsOfType(ItemType type);
  static std::vector<ItemCell*> GetLockedItemsOfType(ItemType type);
  static std::int32_t GetSelectionIndexOfType(ItemType type);
  static ItemCell& GetSelectedItemOfType(ItemType type);
  // The pole a runner carries: the player's chosen one; every other runner's (and a pole held by
  // no runner) the second pole of the catalogue, or the first when there is only one.
  static ItemCell& GetStickItemFor(bool isPlayer);
  // 500 for a pole, 0 for anything else; the price does not rise.
  static float GetPriceOfNextItem(ItemType type);
  // Unlocks the cell, then raises StoreItemUnlocked.
  static void UnlockItem(ItemCell& cell);
  // Chooses the cell for its kind, saves, raises StoreItemSelected(cell) then StoreItemUpdated(cell).
  // It does not check ownership: callers offer only owned items.
  static void SetItemSelected(ItemCell& cell);
  // Writes both choices and flushes the storage.
  static void Save();
  // Writes, without flushing and without showing it yet, that the cell is owned and chosen: a
  // purchase writes it with the coins it costs, so one save keeps both or neither, and the show
  // (the store's roulette) unlocks it for everyone to see afterwards.
  static void WriteOwnedAndSelected(const ItemCell& cell);
  // The choice key of a kind: "store.selected.itemSkin", "store.selected.itemStick".
  static std::string GetSelectionStorageKey(ItemType type);

  // Class initialiser: loads the catalogue (a bad one throws Engine::IO::DataError).
  static void Initialize();
};

}  // namespace Kestro::Application::Managers
