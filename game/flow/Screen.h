#pragma once
// The game's own bases of a screen and a popup; they add nothing to the framework's. Abstract, so
// that neither takes a user-interface state of its own ("Screen", "Popup").
#include "framework/scene/presentation/Popup.h"
#include "framework/scene/presentation/Screen.h"

namespace Kestro::Application::Screens {

class Screen : public Kestro::Entities::Screen {
  KESTRO_REFLECTED(Screen)

 public:
  ~Screen() override = 0;
};

}  // namespace Kestro::Application::Screens

namespace Kestro::Application::Popups {

class Popup : public Kestro::Entities::Popup {
  KESTRO_REFLECTED(Popup)

 public:
  ~Popup() override = 0;
};

}  // namespace Kestro::Application::Popups
