#pragma once
// The game's own base of a popup; it adds nothing to the framework's. Abstract, so that it takes
// no user-interface state of its own ("Popup").
#include "framework/scene/presentation/Popup.h"

namespace Kestro::Application::Popups {

class Popup : public Kestro::Entities::Popup {
  KESTRO_REFLECTED(Popup)

 public:
  ~Popup() override = 0;
};

}  // namespace Kestro::Application::Popups
