#pragma once
// One page of the store: a 3 x 3 grid of tiles for the items of one kind, with the page's name and
// the unlock type that picks which unlock panels show with it.
#include <string>
#include <vector>

#include "framework/scene/Node.h"
#include "game/rewards/store/ItemCell.h"
#include "game/ui/screens/store/StoreElement.h"

namespace Kestro::Application::Entities {

class StorePage : public Kestro::Entities::Node {
  KESTRO_REFLECTED(StorePage)

 public:
  static constexpr float elementsIndent = 220.0f;
  static constexpr int columns = 3;
  static constexpr int rows = 3;

  std::vector<Managers::ItemCell*> itemCells;
  std::string pageName;
  Managers::UnlockType unlockType = Managers::UnlockType::None;
  std::vector<StoreElement*> storeElements;

  // Page 0 the poles ("STICKS"), page 1 the skins ("SKINS"); then its tiles.
  void ConfigurePage(int index);
  void CreateElements();
  const std::string& GetPageName() const { return pageName; }
  bool HasLockedItems() const;
};

}  // namespace Kestro::Application::Entities
