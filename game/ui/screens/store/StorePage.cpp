/*
 * Fills one store page: ConfigurePage picks the item cells, name and unlock type by page index,
 * and CreateElements then makes a pooled tile for each cell that fits the grid. The cells must be
 * set before the tiles are made.
 */
#include "game/ui/screens/store/StorePage.h"

#include "framework/resources/pools/IPoolable.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/rewards/store/ItemsManager.h"

namespace Kestro::Application::Entities {

using Managers::ItemsManager;

KESTRO_TYPE(StorePage, "Kestro.Application.Entities.StorePage", Kestro::Entities::Node)

void StorePage::Reflect(Engine::TypeBuilder<StorePage>& t) { t.tag(Kestro::Managers::IPoolable::tag); }

// Index 0 gives the poles; any other index gives the skins.
void StorePage::ConfigurePage(int index) {
  if (index == 0) {
    itemCells = ItemsManager::GetItemCellsOfType(ItemsManager::ItemType::Stick);
    unlockType = ItemsManager::UnlockType::None;
    pageName = "STICKS";
  } else {
    itemCells = ItemsManager::GetItemCellsOfType(ItemsManager::ItemType::Skin);
    unlockType = ItemsManager::UnlockType::Coins;
    pageName = "SKINS";
  }
  CreateElements();
}

void StorePage::CreateElements() {
  storeElements.clear();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // Cells fill the grid row by row from the top left: k = 5 is row 1, column 2, placed at
      // (220, 0).
      const auto k = static_cast<std::size_t>(r * columns + c);
      // A catalogue with fewer items leaves the rest of the grid empty.
      if (k >= itemCells.size()) return;
      auto& element = Kestro::Managers::PoolsManager::CreateElement<StoreElement>();
      element.SetParent(this, false);
      element.SetPosition(glm::vec3((static_cast<float>(c) - 1.0f) * elementsIndent,
                                    (1.0f - static_cast<float>(r)) * elementsIndent, 0.0f));
      // The cell comes first, since both updates do nothing without it.
      element.SetCell(*itemCells[k]);
      element.UpdateCellState();
      element.UpdateCellTexture();
      storeElements.push_back(&element);
    }
}

// Asks the cells and not the tiles, so an item beyond the ninth counts even though it has no tile.
bool StorePage::HasLockedItems() const {
  for (const Managers::ItemCell* cell : itemCells)
    if (cell->IsLocked()) return true;
  return false;
}

}  // namespace Kestro::Application::Entities
