#pragma once
// The settings column's links to the game's social pages: a click opens the page (in the browser
// on the desktop) and tells the column a nested button was used.
#include "framework/scene/ui/Button.h"

namespace Kestro::Application::Entities {

class TwitterButton : public Kestro::Entities::Button {
  KESTRO_REFLECTED(TwitterButton)
 public:
  void OnPointerClick() override;
  using Button::OnPointerClick;
};

class FacebookButton : public Kestro::Entities::Button {
  KESTRO_REFLECTED(FacebookButton)
 public:
  void OnPointerClick() override;
  using Button::OnPointerClick;
};

class InstagramButton : public Kestro::Entities::Button {
  KESTRO_REFLECTED(InstagramButton)
 public:
  void OnPointerClick() override;
  using Button::OnPointerClick;
};

}  // namespace Kestro::Application::Entities
