#pragma once
// The chest room's rewards. Three keys open the room; each opened chest hands out the next reward
// of a list of nine coin amounts shuffled when the room shows, in the order chests are opened
// (positions on the screen carry no reward). The list may hold one best reward of 100 to 400
// coins: among the first three chests while the player is in easy mode (a new player, until the
// first best reward is opened), otherwise with a probability of (p + 1) % for the setting p.
#include <cstdint>
#include <deque>

namespace Kestro::Application::Managers {

class ItemCell;

class ChestRewardsManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.ChestRewardsManager";
  static constexpr const char* easyModeKey = "isEasyMode";
  static constexpr std::int32_t chestsCount = 9;
  static constexpr std::int32_t easyModeBestRewardChests = 3;
  ChestRewardsManager() = delete;

  struct Reward {
    enum class Type : std::int32_t { Coins = 0, Skin = 1 };
    Type type = Type::Coins;
    std::int32_t amount = 0;
    bool isBest = false;

    // A coin reward credits its amount, a skin reward unlocks and puts on the room's skin (nothing
    // when none can be unlocked); a best reward then raises ChestBestRewardOpened.
    void Receive() const;
  };

  // Three keys open the chest room.
  static bool IsChestRoomAvaliable();
  static Reward GetBestReward();  // always the coin form
  static Reward GetBestSkinReward();
  // Removes and returns the first reward of the room's list, rebuilding the list when it is empty.
  static Reward GetNextScenarioReward();
  static ItemCell* GetSkinRewardCell();
  static bool isEasyMode();
  static std::int32_t currentBestCoinsRewardAmount();
  static std::int32_t bestRewardProbability();
  static const std::deque<Reward>& currentScenario();
  // The nine coin rewards in their fixed order.
  static std::deque<Reward> rewardsPool();

  // What showing the room does, in this order: the skin, the best amount, the list.
  static void AssignSkinRewardCell();
  static void RefreshCurrentBestCoinsRewardAmount();
  static void RefreshRewardsScenario();

  static void Initialize();

 private:
  static void OnApplicationLoaded();
  static void OnPlayerKeyCollected();
  static void OnChestsPopupShown();
  static void OnChestBestRewardOpened();
  static void OnFinishState();
  static void SaveEasyMode();
};

}  // namespace Kestro::Application::Managers
