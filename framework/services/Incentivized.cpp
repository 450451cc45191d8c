/*
 * Answers each rewarded request as watched without asking a provider; only Fetch reaches a slot.
 */
#include "framework/services/Incentivized.h"

#include "framework/core/Runtime.h"

namespace Kestro::Services {

Incentivized::Slots& Incentivized::slots() { return Runtime::Current().Slot<Slots>(); }

// The callback runs before Show returns, and an empty one is skipped.
void Incentivized::Show(const AdTag& /*tag*/, const Result& result) {
  if (result) result(true);
}

void Incentivized::Fetch(const AdTag& tag) {
  if (const auto& fetch = slots().fetch) fetch(tag);
}

bool Incentivized::IsAvailable(const AdTag& /*tag*/) { return true; }

}  // namespace Kestro::Services
