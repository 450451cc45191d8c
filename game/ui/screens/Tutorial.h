#pragma once
// The card that explains the control at any time (the menu's how-to button): a picture of the
// finger holding and releasing, and a bouncing "got it" button. From the tutorial level it starts
// the race; otherwise it goes back to the menu.
#include "game/ui/screens/Screen.h"

namespace Kestro::Application::Entities {
class TutorialButton;
}

namespace Kestro::Application::Screens {

class Tutorial : public Screen {
  KESTRO_REFLECTED(Tutorial)

 public:
  Entities::TutorialButton* gotItButton = nullptr;
  Kestro::Entities::Node* tutorialView = nullptr;

  void OnGotItButtonClicked();

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;
  void OnStartHiding() override;

 private:
  void OnTutorialState();
  bool subscribed_ = false;
};

}  // namespace Kestro::Application::Screens
