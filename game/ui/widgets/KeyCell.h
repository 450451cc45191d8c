#pragma once
// One key slot of the key bar: an empty icon, a lit key icon and a white flash. Lighting up
// flashes and pops the key in; going dark shrinks it away.
#include "framework/scene/Node.h"

namespace Kestro::Application::Entities {

class KeyCell : public Kestro::Entities::Node {
  KESTRO_REFLECTED(KeyCell)

 public:
  // Animated only when the state really changes; `sound` raises KeyActivated on lighting up.
  void SetEnabled(bool enabled, bool animated, bool sound);

  Kestro::Entities::Node* whiteSplash = nullptr;
  Kestro::Entities::Node* disabledIcon = nullptr;
  Kestro::Entities::Node* enabledIcon = nullptr;
  bool isEnabled = false;
};

}  // namespace Kestro::Application::Entities
