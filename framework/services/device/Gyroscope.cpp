/*
 * Keeps the player's gyroscope switch in memory on the current Runtime, backed by a stored
 * integer. Reads go through Current, which loads the stored value on first use; ApplicationLoaded
 * loads it again. ChangeState and ToggleState update memory, raise the on or off event, save, then
 * raise the general change event.
 */
#include "framework/services/device/Gyroscope.h"

#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"

namespace Kestro::Services {

namespace {
struct GyroscopeState {
  bool loaded = false;
  Gyroscope::State state = Gyroscope::State::Enabled;
};
GyroscopeState& Current() {
  auto& s = Runtime::Current().Slot<GyroscopeState>();
  if (!s.loaded) Gyroscope::Load();
  return s;
}
void Save(Gyroscope::State state) {
  Managers::StorageManager::SetInt(Gyroscope::storageKey, static_cast<int>(state));
  Managers::StorageManager::Save();
}
void RaiseSwitch(Gyroscope::State state) {
  if (state == Gyroscope::State::Enabled) Events::GyroscopeEnabled().Call();
  else Events::GyroscopeDisabled().Call();
}
}  // namespace

Gyroscope::Slots& Gyroscope::slots() { return Runtime::Current().Slot<Slots>(); }

void Gyroscope::Initialize() { Events::ApplicationLoaded() += Subscriber<>(&Gyroscope::Load); }

void Gyroscope::Load() {
  auto& s = Runtime::Current().Slot<GyroscopeState>();
  // Set before the read, so a call to Current from within it would not start another load.
  s.loaded = true;
  const int stored = Managers::StorageManager::GetInt(storageKey, static_cast<int>(State::Enabled));
  // Only the exact Disabled number turns it off; a missing or unknown value reads as Enabled.
  s.state = stored == static_cast<int>(State::Disabled) ? State::Disabled : State::Enabled;
}

bool Gyroscope::IsAvailable() {
  const auto& available = slots().isAvailable;
  return available && available();
}

Gyroscope::State Gyroscope::GetState() { return Current().state; }
// Changes memory only, with no event and no save, so the next Load brings the stored value back.
void Gyroscope::SetState(State state) { Current().state = state; }

Gyroscope::State Gyroscope::ChangeState(State state) {
  auto& s = Current();
  // Setting the current state again raises no event and writes nothing.
  if (state != s.state) {
    s.state = state;
    RaiseSwitch(state);
    Save(state);
    Events::GyroscopeStateChanged().Call();
  }
  return s.state;
}

Gyroscope::State Gyroscope::ToggleState() {
  auto& s = Current();
  s.state = s.state == State::Enabled ? State::Disabled : State::Enabled;
  RaiseSwitch(s.state);
  Save(s.state);
  Events::GyroscopeStateChanged().Call();
  return s.state;
}

// Gives zero rotation while switched off or without a rate slot, so callers need no check of their
// own.
glm::vec3 Gyroscope::GetRotation() {
  if (!IsEnabled()) return glm::vec3(0.0f);
  const auto& rate = slots().getRotationRate;
  return rate ? rate() : glm::vec3(0.0f);
}

}  // namespace Kestro::Services

KESTRO_CLASS_INITIALISER(Kestro::Services::Gyroscope::bootKey, &Kestro::Services::Gyroscope::Initialize)
