/*
 * Opens the provider's screen through a slot of the current runtime, if one is set.
 */
#include "framework/services/Mediation.h"

#include "framework/core/Runtime.h"

namespace Kestro::Services {

Mediation::Slots& Mediation::slots() { return Runtime::Current().Slot<Slots>(); }

void Mediation::Show() {
  if (const auto& show = slots().show) show();
}

}  // namespace Kestro::Services
