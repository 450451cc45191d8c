/*
 * Forwards square advertisement calls to slots kept on the current Runtime, where an empty slot
 * makes a call do nothing and reads as not available.
 */
#include "framework/services/Square.h"

#include "framework/core/Runtime.h"
#include "framework/services/Ad.h"

namespace Kestro::Services {

Square::Slots& Square::slots() { return Runtime::Current().Slot<Slots>(); }

void Square::Show(float x, float y) {
  if (!Ad::IsEnabled()) return;
  if (const auto& show = slots().show) show(x, y);
}

// Skips the advertising check that Show and Fetch make, so a square already on screen can go after
// advertising is turned off.
void Square::Hide() {
  if (const auto& hide = slots().hide) hide();
}

void Square::Fetch() {
  if (!Ad::IsEnabled()) return;
  if (const auto& fetch = slots().fetch) fetch();
}

bool Square::IsAvailable() {
  const auto& isAvailable = slots().isAvailable;
  return isAvailable ? isAvailable() : false;
}

}  // namespace Kestro::Services
