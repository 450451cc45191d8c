/*
 * Asks the platform slot for the reachability on every call, keeping no earlier answer, and reads
 * as NotReachable without a slot.
 */
#include "framework/services/device/Internet.h"

#include "framework/core/Runtime.h"

namespace Kestro::Services {

Internet::Slots& Internet::slots() { return Runtime::Current().Slot<Slots>(); }

Internet::Reachability Internet::GetReachability() {
  const auto& getType = slots().getType;
  return getType ? getType() : Reachability::NotReachable;
}

}  // namespace Kestro::Services
