#pragma once
// The item catalogue "Json/structure.store.items": one JSON object with the list `itemCells`, each
// entry exactly {itemType, unlockType, indexInSettings} as whole numbers. Reading is strict so a
// broken catalogue is refused at boot with one line naming the file, the line and the key:
//
//   Json/structure.store.items.json:7: key "itemCells[2].unlockType": 5 is no unlock type (0 to 2)
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/DataNode.h"
#include "game/core/StoreSettings.h"
#include "game/rewards/store/ItemCell.h"

namespace Kestro::Application::Managers {

struct StoreData {
  static constexpr const char* path = "Json/structure.store.items";

  std::vector<ItemCellData> itemCells;

  // The parsed document; throws Engine::IO::DataError for unknown or missing keys, values that are
  // no whole number, an item or unlock type outside its range, or an entry of kind None.
  static StoreData Read(const Engine::IO::DataDocument& document);
  static StoreData Parse(std::string_view json, const std::string& file);
  // The shipped catalogue ("Json/structure.store.items" of the run's assets) with its looks from
  // the store settings: read and validated.
  static StoreData Load();
  // Attaches each entry's look from `settings`; an index outside the looks fails like bad data
  // (an item without a look would show an empty tile and an invisible pole).
  void Validate(const Settings::Store& settings, const Engine::IO::DataDocument& document);
};

}  // namespace Kestro::Application::Managers
