#pragma once
// The quit popup, opened by the back key in every state but Preload and closed again by the next. Game time stands still while
// it is open (QuitPopupShown / QuitPopupHidden). Yes quits the application; No closes the popup.
#include "game/ui/widgets/ExtendedButton.h"
#include "game/ui/popups/Popup.h"

namespace Kestro::Application::Screens {

class Quit : public Popups::Popup {
  KESTRO_REFLECTED(Quit)

 public:
  Kestro::Entities::Node* panelBackground = nullptr;
  Entities::ExtendedButton* noButton = nullptr;
  Entities::ExtendedButton* yesButton = nullptr;

  void OnYesButtonClicked();
  void OnNoButtonClicked();

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;
  void OnStartHiding() override;

 private:
  void OnEscapeButtonClicked();
  bool subscribed_ = false;
};

}  // namespace Kestro::Application::Screens
