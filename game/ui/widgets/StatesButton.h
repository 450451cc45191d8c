#pragma once
// A switch in the settings column: its icon shows whether the service it switches is on, and a
// click switches it. The kinds (sound, music, vibration, privacy) answer the three questions.
#include <string>

#include "framework/scene/ui/Button.h"

namespace Kestro::Application::Entities {

class StatesButton : public Kestro::Entities::Button {
  KESTRO_REFLECTED(StatesButton)

 public:
  Kestro::Entities::Node* icon = nullptr;
  std::string enableIconSprite;
  std::string disableIconSprite;

  virtual void UpdateView();
  virtual void ToggleServiceState() {}
  virtual bool IsServiceAvailable() { return true; }
  virtual bool IsServiceEnabled() { return true; }

  void OnEnable() override;
  void OnPointerClick() override;
  using Button::OnPointerClick;
};

class SoundButton : public StatesButton {
  KESTRO_REFLECTED(SoundButton)
 public:
  void ToggleServiceState() override;
  bool IsServiceEnabled() override;
};

class MusicButton : public StatesButton {
  KESTRO_REFLECTED(MusicButton)
 public:
  void ToggleServiceState() override;
  bool IsServiceEnabled() override;
};

// Available only where the device can vibrate (on the desktop: a rumbling gamepad is connected).
class VibrationButton : public StatesButton {
  KESTRO_REFLECTED(VibrationButton)
 public:
  void ToggleServiceState() override;
  bool IsServiceAvailable() override;
  bool IsServiceEnabled() override;
};

// Opens the platform's privacy settings; available only where the platform has them.
class GDPRButton : public StatesButton {
  KESTRO_REFLECTED(GDPRButton)
 public:
  void ToggleServiceState() override;
  bool IsServiceAvailable() override;
};

}  // namespace Kestro::Application::Entities
