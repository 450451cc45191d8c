#pragma once
// The full-screen input surface behind every screen: a button stretched over the canvas that
// raises PointerDown on press, PointerUp on release and PointerMove every frame while held (after
// the button's own handling). The Space key presses and releases it as a finger would.
#include "framework/scene/ui/Button.h"

namespace Kestro::Application::Entities {

class Control : public Kestro::Entities::Button {
  KESTRO_REFLECTED(Control)

 public:
  using Button::OnPointerDown;
  using Button::OnPointerMove;
  using Button::OnPointerUp;
  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnPointerMove() override;

  void Update() override;

 private:
  bool spaceHeld_ = false;
};

}  // namespace Kestro::Application::Entities
