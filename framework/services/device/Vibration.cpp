/*
 * Keeps the on/off switch for vibration in a slot of the current Runtime, together with the
 * platform callbacks that do the vibrating. The switch is read from the preferences on
 * ApplicationLoaded, or earlier if something asks for it first. Changes through ChangeState and
 * ToggleState are announced and stored; Vibrate passes a style to the callback only while the
 * switch is on.
 */
#include "framework/services/device/Vibration.h"

#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/services/device/detail/SwitchPreferences.h"

namespace Kestro::Services {

namespace {
struct VibrationState {
  bool loaded = false;
  Vibration::State state = Vibration::State::Disabled;
};
VibrationState& Current() {
  auto& s = Runtime::Current().Slot<VibrationState>();
  // Load fetches the slot itself instead of calling Current, otherwise the first access would
  // recurse.
  if (!s.loaded) Vibration::Load();
  return s;
}
void Save(Vibration::State state) { detail::WritePreference(Vibration::storageKey, static_cast<int>(state)); }
void RaiseSwitch(Vibration::State state) {
  if (state == Vibration::State::Enabled) Events::VibrationEnabled().Call();
  else Events::VibrationDisabled().Call();
}
}  // namespace

Vibration::Slots& Vibration::slots() { return Runtime::Current().Slot<Slots>(); }

void Vibration::Initialize() { Events::ApplicationLoaded() += Subscriber<>(&Vibration::Load); }

void Vibration::Load() {
  auto& s = Runtime::Current().Slot<VibrationState>();
  s.loaded = true;
  const auto byDefault = Managers::SettingsManager::settings().vibration.isEnableByDefault ? State::Enabled : State::Disabled;
  s.state = static_cast<State>(detail::ReadPreference(storageKey, static_cast<int>(byDefault)));
  // Any stored number other than 0 or 1, say 7, falls back to the settings default.
  if (s.state != State::Enabled && s.state != State::Disabled) s.state = byDefault;
  // Forced off in memory only: the stored choice stays as it was and counts again on a later Load
  // with vibration available.
  if (!IsAvailable()) s.state = State::Disabled;
}

Vibration::State Vibration::GetState() { return Current().state; }
// Changes memory only: nothing is saved and no event is raised, unlike ChangeState.
void Vibration::SetState(State state) { Current().state = state; }

Vibration::State Vibration::ChangeState(State state) {
  auto& s = Current();
  if (state != s.state) {
    // Set before the events, so subscribers that ask for the state already see the new one.
    s.state = state;
    RaiseSwitch(state);
    Save(state);
    Events::VibrationStateChanged().Call();
  }
  return s.state;
}

Vibration::State Vibration::ToggleState() {
  auto& s = Current();
  s.state = s.state == State::Enabled ? State::Disabled : State::Enabled;
  RaiseSwitch(s.state);
  Save(s.state);
  Events::VibrationStateChanged().Call();
  return s.state;
}

bool Vibration::IsAvailable() {
  const auto& available = slots().isAvailable;
  return available && available();
}

void Vibration::Vibrate(Style style) {
  if (!IsEnabled()) return;
  if (const auto& vibrate = slots().vibrate) vibrate(style);
}

}  // namespace Kestro::Services

KESTRO_CLASS_INITIALISER(Kestro::Services::Vibration::bootKey, &Kestro::Services::Vibration::Initialize)
