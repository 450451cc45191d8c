#pragma once
// `kestro --scene chest-room`: the booted game opens its chest room as soon as the menu is up, as
// if a race had just ended with three keys (no shipped track carries keys yet, so this is the way
// to look at the room).
#include <cstdint>

#include "framework/scene/Node.h"

namespace Kestro::Application::Entities {

class ChestRoomShowcase : public Kestro::Entities::Node {
  KESTRO_REFLECTED(ChestRoomShowcase)

 public:
  std::int32_t menuFrames = 30;  // set in the template: frames of menu before the room opens

  void Update() override;

 private:
  int seen_ = 0;
  bool opened_ = false;
};

}  // namespace Kestro::Application::Entities
