#pragma once
// Asks the player, once the level with index 2 has been passed, for one to five stars. A hand
// taps the stars until one is chosen; the rate button then appears, and more than three stars
// open the game's store page. The close button can be used only once its counter has run out.
// Either way out goes on to the finish screen.
#include <cstdint>
#include <vector>

#include "game/ui/popups/Popup.h"

namespace Kestro::Entities {
class SkeletonNode;
}

namespace Kestro::Application::Entities {
class ExtendedButton;
class RateStarButton;
class RateCloseButton;
}  // namespace Kestro::Application::Entities

namespace Kestro::Application::Popups {

class Rate : public Popup {
  KESTRO_REFLECTED(Rate)

 public:
  static constexpr const char* pressAnimationName = "Idle";
  static constexpr float screenCloseDelay = 4.0f;
  static constexpr int storeStarsMin = 4;  // more than three stars go to the store page

  Kestro::Entities::Node* counter = nullptr;
  Entities::ExtendedButton* rateButton = nullptr;
  Kestro::Entities::SkeletonNode* hand = nullptr;
  Entities::RateCloseButton* closeButton = nullptr;
  std::vector<Entities::RateStarButton*> starsButtons;
  std::int32_t starsCount = 0;

  void OnStarsButtonClicked(int index);
  void OnRateUsButtonClicked();
  void OnBackButtonClicked();
  // Bound to each star of the template in order (the design binds the index in the layout).
  void OnStar1Clicked() { OnStarsButtonClicked(1); }
  void OnStar2Clicked() { OnStarsButtonClicked(2); }
  void OnStar3Clicked() { OnStarsButtonClicked(3); }
  void OnStar4Clicked() { OnStarsButtonClicked(4); }
  void OnStar5Clicked() { OnStarsButtonClicked(5); }

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;
  void OnStartHiding() override;
  // Unlocking the popup's buttons must not free the close button before its time.
  void OnFinishShowing() override;

 private:
  void OnRateState();
  void Leave();
  bool subscribed_ = false;
  bool leaving_ = false;
  bool closeAvailable_ = false;
};

}  // namespace Kestro::Application::Popups
