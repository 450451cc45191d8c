#pragma once
// The menu: the big start call, the tutorial and store buttons, the location label and the
// pulsing "tap to start" text. Shown in the Menu state, hidden in every other.
#include <glm/glm.hpp>

#include "framework/scene/ui/Button.h"
#include "framework/scene/ui/Text.h"
#include "game/ui/screens/Screen.h"

namespace Kestro::Application::Screens {

class Menu : public Screen {
  KESTRO_REFLECTED(Menu)

 public:
  static constexpr float storeButtonSlideOffset = -400.0f;

  Kestro::Entities::Text* textTutorial = nullptr;
  Kestro::Entities::Text* textLevel = nullptr;
  Kestro::Entities::Node* textLevelBackground = nullptr;
  Kestro::Entities::Button* storeButton = nullptr;
  glm::vec2 storeButtonStartPosition{0.0f};

  void OnStartGameButtonClicked();
  void OnTutorialButtonClicked();
  void OnStoreButtonClicked();

  void Awake() override;
  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;
  void OnStartHiding() override;

 private:
  void OnStateChanged();
  void SlideStoreButtonIn();
  void ShowLevelLabel();
  void PulseTapText();
  bool subscribed_ = false;
};

}  // namespace Kestro::Application::Screens
