/*
 * Offers each request to a provider slot in the current runtime, with Show and Fetch stopping
 * first when advertising is off.
 */
#include "framework/services/Interstitial.h"

#include "framework/core/Runtime.h"
#include "framework/services/Ad.h"

namespace Kestro::Services {

Interstitial::Slots& Interstitial::slots() { return Runtime::Current().Slot<Slots>(); }

bool Interstitial::Show(const AdTag& tag, const Action& action) {
  if (!Ad::IsEnabled()) return false;
  // True means the provider has taken over the action, so it must not run here as well. An empty
  // slot or a refusal falls through to the call below.
  if (const auto& show = slots().show; show && show(tag, action)) return true;
  if (action) action();
  return false;
}

void Interstitial::Fetch(const AdTag& tag) {
  if (!Ad::IsEnabled()) return;
  if (const auto& fetch = slots().fetch) fetch(tag);
}

bool Interstitial::IsAvailable(const AdTag& tag) {
  const auto& isAvailable = slots().isAvailable;
  return isAvailable ? isAvailable(tag) : false;
}

}  // namespace Kestro::Services
