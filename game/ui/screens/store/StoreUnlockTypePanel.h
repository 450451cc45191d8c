#pragma once
// The panels under the store's pages that tell how locked items are won. A panel shows with the
// page whose unlock type it carries while that page still has a locked item: the random pole
// unlock (type None, with the poles page) and the hints for skins (type Coins, with the skins page).
#include "framework/scene/Node.h"
#include "game/rewards/store/ItemCell.h"

namespace Kestro::Application::Entities {

class KeysProgressBar;

class StoreUnlockTypePanel : public Kestro::Entities::Node {
  KESTRO_REFLECTED(StoreUnlockTypePanel)

 public:
  Managers::UnlockType unlockType = Managers::UnlockType::None;  // set in the template

  // Its shaker's refusal shake, when it has one.
  void Shake();
};

// Kinds that add nothing: the coins panel holds the random-unlock button; the lucky box hint is text.
class StoreUnlockForCoinsPanel : public StoreUnlockTypePanel {
  KESTRO_REFLECTED(StoreUnlockForCoinsPanel)
};
class StoreUnlockInLuckyBoxHint : public StoreUnlockTypePanel {
  KESTRO_REFLECTED(StoreUnlockInLuckyBoxHint)
};
// Skins won in the chest room: the hint shows the keys held towards the next room, lit at once
// each time it shows in the store.
class StoreUnlockForKeysHint : public StoreUnlockTypePanel {
  KESTRO_REFLECTED(StoreUnlockForKeysHint)

 public:
  KeysProgressBar* keysProgressBar = nullptr;  // set in the template

  void OnEnable() override;
};

}  // namespace Kestro::Application::Entities

KESTRO_DECLARE_ENUM(Kestro::Application::Managers::UnlockType)
