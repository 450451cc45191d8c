#pragma once
// The finish screen after a regular level: the place stamps in (with the cup, the confetti and
// the win burst for a win), a glow flares, the tip line opens, the lucky box shows the skin
// progress the place earned, then either the next button or the lucky-box offer (OPEN or CLAIM
// through a rewarded video, with a no-thanks that fades in after 3 s). Every way off leads back
// to the menu, where the next level is prepared. FinishTutorial stages the tutorial level.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "game/ui/screens/Screen.h"

namespace Kestro::Entities {
class Button;
class Text;
}  // namespace Kestro::Entities

namespace Kestro::Application::Entities {
class Confetti;
class ExtendedButton;
class KeysProgressBar;
class LuckyBox;
class PulsingGlow;
}  // namespace Kestro::Application::Entities

namespace Kestro::Application::Screens {

class Finish : public Screen {
  KESTRO_REFLECTED(Finish)

 public:
  static constexpr float backgroundFadeDefault = 0.6f;
  static constexpr float tipLineWidthOpen = 400.0f;
  static constexpr float placeTextWinPositionX = 78.0f;
  static constexpr float placeTextLosePositionX = 0.0f;
  static constexpr const char* buttonPulseTweenName = "buttonPulse";
  static constexpr float placeParentPositionYStart = 222.0f;
  static constexpr float placeParentPositionYFinish = 484.0f;
  static constexpr const char* luckyBoxPlacement = "ad_rewarded_lucky_box";

  // Set in the template.
  Kestro::Entities::Node* background = nullptr;
  Entities::ExtendedButton* nextButton = nullptr;
  Entities::ExtendedButton* restartButton = nullptr;  // may be absent
  Entities::ExtendedButton* openLuckyBoxButton = nullptr;
  Entities::ExtendedButton* noThanksLuckyBoxButton = nullptr;
  Entities::ExtendedButton* claimButton = nullptr;
  Kestro::Entities::Text* openButtonText = nullptr;
  Entities::PulsingGlow* luckyBoxContainer = nullptr;
  Entities::KeysProgressBar* keysProgressBar = nullptr;
  Kestro::Entities::Node* keysBackground = nullptr;
  Kestro::Entities::Node* glowTransparent = nullptr;
  Kestro::Entities::Node* placeParent = nullptr;
  Kestro::Entities::Text* placeText = nullptr;
  Kestro::Entities::Node* placeCup = nullptr;
  Kestro::Entities::Node* tipLine = nullptr;
  Kestro::Entities::Text* tipText = nullptr;
  Entities::Confetti* winParticles = nullptr;
  Entities::Confetti* confettiParticles = nullptr;
  Entities::LuckyBox* luckyBox = nullptr;
  Kestro::Entities::Node* rays = nullptr;
  Engine::Color keysBackgroundStartColor{1, 1, 1, 1};
  Engine::Color keysBackgroundFinishColor{1, 1, 1, 1};
  Engine::Color glowColorWin{1, 1, 1, 1};
  Engine::Color glowColorLose{1, 1, 1, 1};
  Engine::Color placeTextColorWin{1, 1, 1, 1};
  Engine::Color placeTextColorLose{1, 1, 1, 1};
  std::vector<std::string> tipTexts;  // one per place

  Kestro::Entities::Button* currentPulsingButton = nullptr;
  bool isSkinReady = false;

  // Button handlers, bound in the template.
  void OnNextButtonClicked();
  void OnRestartButtonClicked();
  void OnClaimButtonClicked();
  void OnOpenButtonClicked();
  void OnOpenButtonDown();
  void OnOpenButtonExit();
  virtual void OnNoThanksLuckyBoxButtonClicked();

  // The rewarded video's answer.
  void ProcessAdResult(bool watched);
  virtual void ProcessAdSucceed();
  virtual bool IsShowCondition();
  virtual void ShowAnimated();
  virtual void SetPlace();
  virtual void ShowElementsSequence();
  virtual void ShowGlow();
  virtual void ShowPlace();
  virtual void ShowTip();
  virtual void StartPlaceParticles();
  virtual void ShowLuckyBoxProgress();
  virtual void ShowButtons();
  virtual void ShowLuckyBoxButtons();
  virtual void HideLuckyBoxButtons();
  virtual void ShowButtonRays();
  virtual void StartButtonPulse(Kestro::Entities::Button* button);
  virtual void StopButtonPulse();

  // Whether the lucky-box area comes up: a skin is being unlocked or a lucky box is available.
  static bool HasLuckyBoxContent();

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;
  void OnStartHiding() override;

 protected:
  void OnStateChanged();
  void OnChestTokensCountChanged();
  void OnSkinUnlockProgressAnimationFinished();
  void OnLuckyBoxSkinAvailable();
  int Place() const;
  bool subscribed_ = false;
  bool leaving_ = false;
  int shownKeys_ = 0;
};

class FinishTutorial : public Finish {
  KESTRO_REFLECTED(FinishTutorial)

 public:
  bool IsShowCondition() override;
  void ShowElementsSequence() override;
};

}  // namespace Kestro::Application::Screens
