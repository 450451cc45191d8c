/*
 * Holds the advertising switch in a slot of the current runtime and mirrors it in storage. Loading
 * waits for ApplicationLoaded; until then the state is Enabled. Enable and Disable are the full
 * path of state, storage and event, and ChangeState and ToggleState go through them.
 */
#include "framework/services/Ad.h"

#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"

namespace Kestro::Services {

namespace {

struct AdState {
  Ad::State state = Ad::State::Enabled;
};

AdState& StateOf() { return Runtime::Current().Slot<AdState>(); }

void Save(Ad::State state) {
  Managers::StorageManager::SetInt(Ad::storageKey, static_cast<int>(state));
  Managers::StorageManager::Save();
}

}  // namespace

void Ad::Initialize() { Events::ApplicationLoaded() += Subscriber<>(&Ad::Load); }

void Ad::Load() {
  // Anything but the two known values reads as the default (on), as an absent key does.
  const int stored = Managers::StorageManager::GetInt(storageKey, static_cast<int>(State::Enabled));
  // A stored 1 gives Disabled; 0 or, say, 7 gives Enabled. No event is raised.
  StateOf().state = stored == static_cast<int>(State::Disabled) ? State::Disabled : State::Enabled;
}

Ad::State Ad::GetState() { return StateOf().state; }

void Ad::Enable() {
  StateOf().state = State::Enabled;
  Save(State::Enabled);
  // Raised last, so handlers find the new state set and saved.
  Events::AdEnabled().Call();
}

void Ad::Disable() {
  StateOf().state = State::Disabled;
  Save(State::Disabled);
  Events::AdDisabled().Call();
}

void Ad::SetState(State state) { StateOf().state = state; }

Ad::State Ad::ChangeState(State state) {
  // An unchanged state causes neither a save nor an event.
  if (state != GetState()) {
    if (state == State::Disabled)
      Disable();
    else
      Enable();
  }
  return GetState();
}

Ad::State Ad::ToggleState() {
  if (GetState() == State::Disabled)
    Enable();
  else
    Disable();
  return GetState();
}

}  // namespace Kestro::Services

KESTRO_CLASS_INITIALISER("Kestro.Services.Ad", &Kestro::Services::Ad::Initialize)
