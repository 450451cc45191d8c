#pragma once
// A full-screen presentation, linked when it starts to the user-interface state of its class's
// short name: entering the state shows it, leaving it hides it.
#include "framework/scene/presentation/Presentation.h"

namespace Kestro::Entities {

class Screen : public Presentation {
  KESTRO_REFLECTED(Screen)

 public:
  void Start() override;
};

}  // namespace Kestro::Entities
