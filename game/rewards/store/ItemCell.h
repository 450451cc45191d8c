#pragma once
// One item of the store's catalogue (a runner skin or a pole): what kind it is, how it is won,
// its look, and whether the player owns it. The owned state is saved under
// "item.cell.state." followed by the catalogue index (1 locked, the default; 2 unlocked).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "game/core/StoreSettings.h"

namespace Kestro::Application::Managers {

// ItemsManager names these ItemsManager::ItemType and ItemsManager::UnlockType.
enum class ItemType : std::int32_t { None = 0, Skin = 1, Stick = 2 };
enum class UnlockType : std::int32_t { None = 0, ChestReward = 1, Coins = 2 };

// "Skin", "Stick" (the names the choice keys end in), "None".
const char* ItemTypeName(ItemType type);

// One catalogue entry as read from "Json/structure.store.items", with its look attached from the
// store settings when `indexInSettings` is inside them.
struct ItemCellData {
  ItemType itemType = ItemType::None;
  UnlockType unlockType = UnlockType::None;
  std::int32_t indexInSettings = 0;
  std::optional<Settings::ItemRepresentation> representation;

  // The look's names; "" when the entry has no look.
  std::string GetMesh() const { return representation ? representation->mesh : std::string(); }
  std::string GetOutlineSprite() const { return representation ? representation->outlineSprite : std::string(); }
  std::string GetFillSprite() const { return representation ? representation->fillSprite : std::string(); }
};

class ItemCell {
 public:
  enum class State : std::int32_t { None = 0, Locked = 1, Unlocked = 2 };
  static constexpr const char* stateKeyPrefix = "item.cell.state.";

  ItemCell(std::int32_t index, ItemCellData data) : index(index), data(std::move(data)) {}

  std::int32_t index = 0;  // position in the catalogue
  ItemCellData data;
  State currentState = State::Locked;

  bool IsLocked() const { return currentState != State::Unlocked; }
  // Owned from now on: writes its state key (not flushed) and raises StoreItemUpdated(this).
  void Unlock();
  // Locked and won now: a chest-reward item always, a coin item once the balance reaches its price.
  bool IsUnlockAvaliable() const;
  void Load();
  void Save() const;
  std::string GetStateStorageKey() const;
};

}  // namespace Kestro::Application::Managers
