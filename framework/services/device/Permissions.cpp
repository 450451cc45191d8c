/*
 * Passes privacy-settings requests and questions to the slots held by the current Runtime. Without
 * a slot, showing and hiding do nothing and both questions read false, so a false acceptance can
 * also mean that the platform gave no answer.
 */
#include "framework/services/device/Permissions.h"

#include "framework/core/Runtime.h"

namespace Kestro::Services {

Permissions::Slots& Permissions::slots() { return Runtime::Current().Slot<Slots>(); }

void Permissions::ShowPrivacySettings() {
  if (const auto& show = slots().showPrivacySettings) show();
}

void Permissions::HidePrivacySettings() {
  if (const auto& hide = slots().hidePrivacySettings) hide();
}

bool Permissions::IsPrivacySettingsAvailable() {
  const auto& available = slots().isPrivacySettingsAvailable;
  return available && available();
}

bool Permissions::IsPrivacySettingsAccepted() {
  const auto& accepted = slots().isPrivacySettingsAccepted;
  return accepted && accepted();
}

}  // namespace Kestro::Services
