/*
 * Passes pointer input to the button first and then raises the matching game event, with Space
 * feeding the same button handlers.
 */
#include "game/flow/Control.h"

#include "engine/core/World.h"
#include "game/core/Events.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(Control, "Kestro.Application.Entities.Control", Kestro::Entities::Button)

void Control::Reflect(Engine::TypeBuilder<Control>&) {}

void Control::OnPointerDown() {
  Button::OnPointerDown();
  Events::PointerDown().Call();
}

void Control::OnPointerUp() {
  Button::OnPointerUp();
  Events::PointerUp().Call();
}

void Control::OnPointerMove() {
  Button::OnPointerMove();
  Events::PointerMove().Call();
}

void Control::Update() {
  const Engine::Input& input = world().input();
  Engine::UI::PointerEventData e;
  e.position = input.pointerPosition();
  // Space stands in for a finger; a real finger already on the surface keeps its own press.
  if (input.GetKeyDown(Engine::Key::Space) && !active) {
    // Remembers that Space began this press, so a key release ends only a press the key started,
    // not one made by a finger.
    spaceHeld_ = true;
    Button::OnPointerDown(e);
  } else if (input.GetKeyUp(Engine::Key::Space) && spaceHeld_) {
    spaceHeld_ = false;
    Button::OnPointerUp(e);
  }
  // Runs on every path, whether or not Space changed anything this frame.
  Button::Update();
}

}  // namespace Kestro::Application::Entities
