/*
 * Hands a title and message to the slot kept on the current Runtime; Initialize is empty, so the
 * boot entry at the end sets nothing up.
 */
#include "framework/services/device/Alert.h"

#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"

namespace Kestro::Services {

Alert::Slots& Alert::slots() { return Runtime::Current().Slot<Slots>(); }

void Alert::Show(const std::string& title, const std::string& message) {
  if (const auto& show = slots().show) show(title, message);
}

}  // namespace Kestro::Services

KESTRO_CLASS_INITIALISER(Kestro::Services::Alert::bootKey, &Kestro::Services::Alert::Initialize)
