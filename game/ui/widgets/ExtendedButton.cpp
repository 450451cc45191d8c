/*
 * Turns pointer events into press and release hooks, which raise the shared button events unless a
 * subclass overrides them. isOverButton marks a press still on the button; whichever of exit or up
 * comes first clears it, so one press gives one release.
 */
#include "game/ui/widgets/ExtendedButton.h"

#include "game/core/Events.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(ExtendedButton, "Kestro.Application.Entities.ExtendedButton", Kestro::Entities::Button)

void ExtendedButton::Reflect(Engine::TypeBuilder<ExtendedButton>& t) {
  t.method("AnimateShow", &ExtendedButton::AnimateShow).method("AnimateIdle", &ExtendedButton::AnimateIdle);
}

void ExtendedButton::OnPointerDown(Engine::UI::PointerEventData& e) {
  Button::OnPointerDown(e);
  isOverButton = true;
  ButtonDown();
}

void ExtendedButton::OnPointerUp(Engine::UI::PointerEventData& e) {
  Button::OnPointerUp(e);
  // False once the press has left the button, as ButtonExit has already raised the release.
  if (isOverButton) ButtonUp();
  isOverButton = false;
}

void ExtendedButton::OnPointerExit(Engine::UI::PointerEventData& e) {
  Button::OnPointerExit(e);
  // Only a press that leaves sounds its release: a pointer passing over (a mouse hovering) does not.
  if (!isOverButton) return;
  isOverButton = false;
  ButtonExit();
}

void ExtendedButton::ButtonDown() { Events::DefaultButtonPointerDown().Call(); }
void ExtendedButton::ButtonExit() { Events::DefaultButtonPointerUp().Call(); }
void ExtendedButton::ButtonUp() { Events::DefaultButtonPointerUp().Call(); }

void ExtendedButton::AnimateShow() {
  // Grows from the current scale, so a caller who wants a full pop-in sets a small scale first.
  Sequence({Scale(0.3f, 1.0f).SetEase(Engine::Tweening::Ease::OutBack), Finish([this] { AnimateIdle(); })});
}

}  // namespace Kestro::Application::Entities
