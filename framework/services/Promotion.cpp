/*
 * Passes cross-promotion requests to provider slots in the current runtime, skipping empty ones.
 */
#include "framework/services/Promotion.h"

#include "framework/core/Runtime.h"
#include "framework/services/Ad.h"

namespace Kestro::Services {

Promotion::Slots& Promotion::slots() { return Runtime::Current().Slot<Slots>(); }

void Promotion::Fetch() {
  if (!Ad::IsEnabled()) return;
  if (const auto& fetch = slots().fetch) fetch();
}

void Promotion::Show() {
  if (!Ad::IsEnabled()) return;
  if (const auto& show = slots().show) show();
}

// Works with advertising off too, so a promotion already on screen can be removed.
void Promotion::Hide() {
  if (const auto& hide = slots().hide) hide();
}

}  // namespace Kestro::Services
