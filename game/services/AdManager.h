#pragma once
// How the game uses advertising: a banner from the start, three rewarded placements in the reward
// screens, no interstitials. It also raises the one StateChanged of the Menu and Finish states.
#include <string>

namespace Kestro::Application::Managers {

class AdManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.AdManager";
  // Rewarded placements.
  static constexpr const char* rewardedMoreKeysTag = "ad_rewarded_more_keys";
  static constexpr const char* rewardedLuckyBoxTag = "ad_rewarded_lucky_box";
  static constexpr const char* rewardedX3CoinsTag = "ad_rewarded_x3_coins";

  AdManager() = delete;

  // The placements an interstitial would use after a race and on return to the menu.
  static std::string GetInterstitialFinishTag();
  static std::string GetInterstitialMenuTag();

  static void Initialize();

 private:
  static void OnApplicationStarted();
  static void OnMenuState();
  static void OnFinishState();
};

}  // namespace Kestro::Application::Managers
