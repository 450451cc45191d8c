#pragma once
// The network reachability of the device. The platform bridge fills the slot; with none the
// device counts as offline.
#include <functional>

#include "engine/platform/Desktop.h"

namespace Kestro::Services {

class Internet {
 public:
  using Reachability = Engine::Platform::NetworkReachability;
  struct Slots {
    std::function<Reachability()> getType;
  };
  static Slots& slots();

  static Reachability GetReachability();
  static bool IsReachable() { return GetReachability() != Reachability::NotReachable; }
};

}  // namespace Kestro::Services
