#pragma once
// A presentation opened over the current screen, linked when it starts to the user-interface
// state of its class's short name; the machine keeps open popups on a stack.
#include "framework/scene/presentation/Presentation.h"

namespace Kestro::Entities {

class Popup : public Presentation {
  KESTRO_REFLECTED(Popup)

 public:
  void Start() override;
};

}  // namespace Kestro::Entities
