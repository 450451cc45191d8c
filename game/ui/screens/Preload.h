#pragma once
// The loading screen. Visible from the first frame (it is not put to sleep when the scene starts
// and stays up through the start-up resets); when it is created it boots the framework and shows
// the boot's progress on its loading bar. It hides 0.2 s after the first state past Preload.
#include "game/ui/screens/Screen.h"

namespace Kestro::Application::Screens {

class Preload : public Screen {
  KESTRO_REFLECTED(Preload)

 public:
  static constexpr float hideDelay = 0.2f;

  Kestro::Entities::Node* progressBackground = nullptr;
  Kestro::Entities::Node* progressForeground = nullptr;

  bool IsDisposeOnStartNeeded() override { return false; }
  // The start-up resets run while it is up; it leaves on its own delay after the menu appears.
  bool IsHideOnResetNeeded() override { return false; }

  void Awake() override;
  void OnStartShowing() override;
  void OnStartHiding() override;
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void OnStateChanged();
  void OnProgress(float progress);
  bool subscribed_ = false;
};

}  // namespace Kestro::Application::Screens
