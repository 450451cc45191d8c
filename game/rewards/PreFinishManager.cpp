/*
 * Leads from the end of a race to the Finish state. The pre-finish event either requests the
 * chests popup, whose hiding then moves on to Finish, or changes the state at once.
 */
#include "game/rewards/PreFinishManager.h"

#include "framework/core/BootTable.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/rewards/ChestRewardsManager.h"
#include "game/rewards/KeysManager.h"

namespace Kestro::Application::Managers {

void PreFinishManager::Initialize() {
  Events::PreFinishState() += Subscriber(&PreFinishManager::OnPreFinishState);
  Events::ChestsPopupHidden() += Subscriber(&PreFinishManager::OnChestsPopupHidden);
}

void PreFinishManager::OnPreFinishState() {
  // Must precede the chest room check: 2 held and 1 waiting become 3 here, and the check then sees
  // the full count.
  KeysManager::ReturnWaitingKeys();
  if (ChestRewardsManager::IsChestRoomAvaliable()) Events::ChestsPopupShowRequest().Call();
  else StatesManager::ChangeState(StatesManager::State::Finish);
}

// The popup's own refusal path also goes to Finish; whichever comes second changes nothing.
void PreFinishManager::OnChestsPopupHidden() { StatesManager::ChangeState(StatesManager::State::Finish); }

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::PreFinishManager::bootKey,
                         &Kestro::Application::Managers::PreFinishManager::Initialize)
