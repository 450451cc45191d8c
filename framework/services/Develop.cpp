/*
 * Stores a requested development state and announces it, though reads keep answering Disabled.
 * ToggleState, and ChangeState when given Enabled, go through Enable. They therefore write the key
 * and raise the event even though what they return stays the same.
 */
#include "framework/services/Develop.h"

#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/resources/storage/StorageManager.h"

namespace Kestro::Services {

void Develop::SetState(State state) {
  // Stored as the enum's number, Enabled as 0 and Disabled as 1, so reordering the enum would
  // change the meaning of saved data.
  Managers::StorageManager::SetInt(storageKey, static_cast<int>(state));
  Managers::StorageManager::Save();
}

void Develop::Enable() {
  SetState(State::Enabled);
  Events::DevelopEnabled().Call();
}

void Develop::Disable() {
  SetState(State::Disabled);
  Events::DevelopDisabled().Call();
}

Develop::State Develop::ChangeState(State state) {
  if (state == State::Enabled) Enable();
  return GetState();
}

Develop::State Develop::ToggleState() {
  Enable();
  return GetState();
}

}  // namespace Kestro::Services

KESTRO_CLASS_INITIALISER("Kestro.Services.Develop", &Kestro::Services::Develop::Initialize)
