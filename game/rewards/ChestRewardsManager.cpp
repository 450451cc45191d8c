#include "game/rewards/ChestRewardsManager.h"

#include "game/rewards/KeysManager.h"

namespace Kestro::Application::Managers {

bool ChestRewardsManager::IsChestRoomAvaliable() { return KeysManager::GetKeysCount() > 2; }

}  // namespace Kestro::Application::Managers
