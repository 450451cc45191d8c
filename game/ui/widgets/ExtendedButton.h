#pragma once
// A button with press feedback and a show animation. Press and release raise the game's
// DefaultButtonPointerDown and DefaultButtonPointerUp (the button sounds); a press dragged off the
// button sounds its release when it leaves, not again when the finger lifts.
#include "framework/scene/ui/Button.h"

namespace Kestro::Application::Entities {

class ExtendedButton : public Kestro::Entities::Button {
  KESTRO_REFLECTED(ExtendedButton)

 public:
  bool isOverButton = false;

  // Scales to 1 in 0.3 s (out-back), then AnimateIdle.
  virtual void AnimateShow();
  virtual void AnimateIdle() {}
  virtual void ButtonDown();
  virtual void ButtonExit();
  virtual void ButtonUp();

  void OnPointerDown(Engine::UI::PointerEventData& e) override;
  void OnPointerUp(Engine::UI::PointerEventData& e) override;
  void OnPointerExit(Engine::UI::PointerEventData& e) override;
  using Button::OnPointerDown;
  using Button::OnPointerExit;
  using Button::OnPointerUp;
};

}  // namespace Kestro::Application::Entities
