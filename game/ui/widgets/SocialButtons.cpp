/*
 * Opens a social page on a click and reports the click to the settings column. The three buttons
 * differ only in the page they ask Media for, and they hold no state.
 */
#include "game/ui/widgets/SocialButtons.h"

#include "framework/services/device/Media.h"
#include "game/core/Events.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(TwitterButton, "Kestro.Application.Entities.TwitterButton", Kestro::Entities::Button)
KESTRO_TYPE(FacebookButton, "Kestro.Application.Entities.FacebookButton", Kestro::Entities::Button)
KESTRO_TYPE(InstagramButton, "Kestro.Application.Entities.InstagramButton", Kestro::Entities::Button)
void TwitterButton::Reflect(Engine::TypeBuilder<TwitterButton>&) {}
void FacebookButton::Reflect(Engine::TypeBuilder<FacebookButton>&) {}
void InstagramButton::Reflect(Engine::TypeBuilder<InstagramButton>&) {}

// The base class handles the click first, then the page is asked for, and the event goes out last,
// when the request has already been made. The other two buttons keep the same order.
void TwitterButton::OnPointerClick() {
  Button::OnPointerClick();
  Services::Media::OpenTwitter();
  Events::NestedInSettingsButtonClicked().Call();
}

void FacebookButton::OnPointerClick() {
  Button::OnPointerClick();
  Services::Media::OpenFacebook();
  Events::NestedInSettingsButtonClicked().Call();
}

void InstagramButton::OnPointerClick() {
  Button::OnPointerClick();
  Services::Media::OpenInstagram();
  Events::NestedInSettingsButtonClicked().Call();
}

}  // namespace Kestro::Application::Entities
