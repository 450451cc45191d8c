#pragma once
// A two-layer glow: the back layer grows in and stays; the front one grows in and then breathes.
#include "framework/scene/Node.h"

namespace Kestro::Application::Entities {

class PulsingGlow : public Kestro::Entities::Node {
  KESTRO_REFLECTED(PulsingGlow)

 public:
  Kestro::Entities::Node* glowBack = nullptr;
  Kestro::Entities::Node* glowFront = nullptr;

  void ShowGlow();
  void OnEnable() override;
};

}  // namespace Kestro::Application::Entities
