#pragma once
// The chest room: nine chests over a dimmed background with spinning rays, the key bar and the
// best-reward panel. Each tap on a closed chest spends a key and opens it; when the keys run out
// the player may watch a rewarded video for three more, or leave (no thanks, or continue once
// every chest is open). Hiding it leads the game on to the finish screen.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "game/ui/popups/Popup.h"

namespace Kestro::Entities {
class Button;
class Text;
}  // namespace Kestro::Entities

namespace Kestro::Application::Entities {
class ChestButton;
class KeysProgressBar;
}  // namespace Kestro::Application::Entities

namespace Kestro::Application::Popups {

class Chests : public Popup {
  KESTRO_REFLECTED(Chests)

 public:
  enum class State : std::int32_t { None = 0, Rewarding = 1, GetMore = 2, Continue = 3 };
  static constexpr const char* chestsIdleTweenName = "chestsIdle";
  static constexpr const char* buttonPulseTweenName = "buttonPulse";
  static constexpr const char* moreKeysPlacement = "ad_rewarded_more_keys";
  // The keys' moment: the third key lights at 1.2 s; the room grows in behind them as they settle.
  static constexpr float startAnimationDelayDefault = 1.6f;
  static constexpr float raysDelay = 0.2f;  // the rays turn behind the keys from the start
  static constexpr std::int32_t moreKeys = 3;

  // Set in the template.
  Kestro::Entities::Node* panelParent = nullptr;
  Kestro::Entities::Node* titleText = nullptr;
  Kestro::Entities::Node* rays = nullptr;
  Kestro::Entities::Node* background = nullptr;
  Kestro::Entities::Node* bestRewardPanelParent = nullptr;
  Kestro::Entities::Node* bestRewardSkinNode = nullptr;
  Kestro::Entities::Node* bestRewardYouWinLabel = nullptr;
  Kestro::Entities::Node* bestRewardTopPriceLabel = nullptr;
  Entities::KeysProgressBar* keysProgressBar = nullptr;
  Kestro::Entities::Button* getMoreButton = nullptr;
  Kestro::Entities::Button* continueButton = nullptr;
  Kestro::Entities::Button* noThanksButton = nullptr;
  Kestro::Entities::Text* bestRewardText = nullptr;
  Engine::Color bestRewardReceivedColor{1, 1, 1, 1};
  Engine::Color bestRewardPassiveColor{1, 1, 1, 1};

  std::vector<Entities::ChestButton*> chestButtons;  // found below when created, in child order
  State currentState = State::None;
  glm::vec3 keysProgressBarCenterPosition{0.0f, 0.0f, 0.0f};
  glm::vec3 keysProgressBarDownPosition{0.0f, -520.0f, 0.0f};
  float startAnimationDelay = startAnimationDelayDefault;
  bool isStartAnimation = true;

  void OnGetMoreButtonClicked();
  void OnGetMoreButtonDown();
  void OnGetMoreButtonExit();
  void OnNoThanksButtonClicked();
  void OnContinueButtonClicked();
  // The rewarded video's answer.
  void ProcessAdResult(bool watched);

  void UpdateInfo();
  void SetState(State state);
  void SetBestRewardInfo();
  void LockChests();
  void UnlockChests();
  void AnimateKeys();
  void AnimateRays();
  void AnimateIdle();
  void SwitchKeysToButtonAnimated();
  void PulseGetMoreButton();

  void Awake() override;
  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;
  void OnFinishShowing() override;
  void OnFinishHiding() override;

 private:
  void OnChestsPopupShowRequest();
  void OnChestTokensCountChanged();
  void OnChestBestRewardOpened();
  void OnChestClickWhenZeroKeys();
  void Leave(bool toFinish);
  bool subscribed_ = false;
  bool leaving_ = false;
  bool chestsReady_ = false;  // every chest has been shown: taps may open them
};

}  // namespace Kestro::Application::Popups
