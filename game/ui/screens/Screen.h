#pragma once
// The game's own base of a screen; it adds nothing to the framework's. Abstract, so that it takes
// no user-interface state of its own ("Screen").
#include "framework/scene/presentation/Screen.h"

namespace Kestro::Application::Screens {

class Screen : public Kestro::Entities::Screen {
  KESTRO_REFLECTED(Screen)

 public:
  ~Screen() override = 0;
};

}  // namespace Kestro::Application::Screens
