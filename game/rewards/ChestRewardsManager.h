#pragma once
// The chest room. For now only whether it opens after a level; the chests themselves come with the
// rewards.
namespace Kestro::Application::Managers {

class ChestRewardsManager {
 public:
  ChestRewardsManager() = delete;
  // Three keys open the chest room.
  static bool IsChestRoomAvaliable();
};

}  // namespace Kestro::Application::Managers
