/*
 * Gives the store's panels their unlock type, which the template sets, and a shared shake. Two of
 * the derived kinds only register a type name of their own, so templates can tell them apart; the
 * keys hint also fills its progress bar when it is enabled.
 */
#include "game/ui/screens/store/StoreUnlockTypePanel.h"

#include "game/flow/StatesManager.h"
#include "game/rewards/KeysManager.h"
#include "game/ui/widgets/KeysProgressBar.h"
#include "game/ui/widgets/UiShaker.h"

// The names and numbers here must match the enum, since templates store unlockType through this
// table.
KESTRO_ENUM(Kestro::Application::Managers::UnlockType, "Kestro.Application.Managers.ItemsManager.UnlockType",
            {{"None", 0}, {"ChestReward", 1}, {"Coins", 2}})

namespace Kestro::Application::Entities {

KESTRO_TYPE(StoreUnlockTypePanel, "Kestro.Application.Entities.StoreUnlockTypePanel", Kestro::Entities::Node)
void StoreUnlockTypePanel::Reflect(Engine::TypeBuilder<StoreUnlockTypePanel>& t) {
  t.field("unlockType", &StoreUnlockTypePanel::unlockType);
}

void StoreUnlockTypePanel::Shake() {
  // A panel without a UiShaker on its own object ignores the call.
  if (auto* shaker = GetComponent<UiShaker>()) shaker->Shake();
}

KESTRO_TYPE(StoreUnlockForCoinsPanel, "Kestro.Application.Entities.StoreUnlockForCoinsPanel", StoreUnlockTypePanel)
void StoreUnlockForCoinsPanel::Reflect(Engine::TypeBuilder<StoreUnlockForCoinsPanel>&) {}
KESTRO_TYPE(StoreUnlockInLuckyBoxHint, "Kestro.Application.Entities.StoreUnlockInLuckyBoxHint", StoreUnlockTypePanel)
void StoreUnlockInLuckyBoxHint::Reflect(Engine::TypeBuilder<StoreUnlockInLuckyBoxHint>&) {}
KESTRO_TYPE(StoreUnlockForKeysHint, "Kestro.Application.Entities.StoreUnlockForKeysHint", StoreUnlockTypePanel)
void StoreUnlockForKeysHint::Reflect(Engine::TypeBuilder<StoreUnlockForKeysHint>& t) {
  t.field("keysProgressBar", &StoreUnlockForKeysHint::keysProgressBar);
}

void StoreUnlockForKeysHint::OnEnable() {
  StoreUnlockTypePanel::OnEnable();
  // Outside the Store state the bar is left as it was, even though the panel has been enabled.
  if (!keysProgressBar || Managers::StatesManager::currentState() != Managers::StatesManager::State::Store) return;
  keysProgressBar->AnimateCount(0, Managers::KeysManager::GetKeysCount(), 0.0f, false, false);
}

}  // namespace Kestro::Application::Entities
