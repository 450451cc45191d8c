/*
 * Ties the banner to the advertising events and forwards each show or hide to a provider slot in
 * the current runtime, doing nothing when that slot is empty.
 */
#include "framework/services/Banner.h"

#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/services/Ad.h"

namespace Kestro::Services {

Banner::Slots& Banner::slots() { return Runtime::Current().Slot<Slots>(); }

void Banner::Initialize() {
  Events::AdEnabled() += Subscriber<>(&Banner::Show);
  Events::AdDisabled() += Subscriber<>(&Banner::Hide);
}

void Banner::Show() {
  if (!Ad::IsEnabled()) return;
  if (const auto& show = slots().show) show();
}

// Skips the switch that Show checks, so a banner can still be taken down once advertising is off.
void Banner::Hide() {
  if (const auto& hide = slots().hide) hide();
}

}  // namespace Kestro::Services

KESTRO_CLASS_INITIALISER("Kestro.Services.Banner", &Kestro::Services::Banner::Initialize)
