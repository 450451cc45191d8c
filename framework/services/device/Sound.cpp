/*
 * Keeps the sound switch and plays effects on pooled nodes while it is on. The switch lives in the
 * current Runtime, and Current() loads it from the preferences on first use. Playing from a list
 * picks one reference and passes it to the single-reference overloads, which end in the one Play
 * that checks the switch, the clip and the chance before taking a node.
 */
#include "framework/services/device/Sound.h"

#include "engine/core/World.h"
#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/audio/SoundSpatial.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/services/device/detail/SwitchPreferences.h"

namespace Kestro::Services {

namespace {
struct SoundState {
  bool loaded = false;
  Sound::State state = Sound::State::Disabled;
};
// A read before ApplicationLoaded triggers the load itself, so the initial Disabled is not
// mistaken for the player's choice.
SoundState& Current() {
  auto& s = Runtime::Current().Slot<SoundState>();
  if (!s.loaded) Sound::Load();
  return s;
}
void Save(Sound::State state) { detail::WritePreference(Sound::storageKey, static_cast<int>(state)); }

const Audio::Reference* Pick(Sound::References references) {
  if (references.empty()) return nullptr;
  // Relies on Range leaving out its upper bound: with three references the index must be 0, 1 or
  // 2. The empty list is turned away first because it has no valid index.
  const int index = Runtime::Current().world().random().Range(0, static_cast<int>(references.size()));
  // Points into the caller's list, so it is valid only as long as that list is.
  return &references[static_cast<std::size_t>(index)];
}
}  // namespace

// The event loads the switch again even after an earlier read, replacing a state that was set but
// not saved.
void Sound::Initialize() { Events::ApplicationLoaded() += Subscriber<>(&Sound::Load); }

void Sound::Load() {
  auto& s = Runtime::Current().Slot<SoundState>();
  s.loaded = true;
  const auto byDefault = Managers::SettingsManager::settings().audio.sound.isEnableByDefault ? State::Enabled : State::Disabled;
  const int stored = detail::ReadPreference(storageKey, static_cast<int>(byDefault));
  // A stored 0 is Enabled and 1 is Disabled; another number, such as 2, falls back to the
  // settings' default.
  s.state = stored == 0 ? State::Enabled : stored == 1 ? State::Disabled : byDefault;
}

Sound::State Sound::GetState() { return Current().state; }
// Current() loads first, so a later read does not load over the value set here.
void Sound::SetState(State state) { Current().state = state; }

void Sound::Enable() {
  Current().state = State::Enabled;
  Save(State::Enabled);
  Events::SoundEnabled().Call();
}

void Sound::Disable() {
  Current().state = State::Disabled;
  Save(State::Disabled);
  Events::SoundDisabled().Call();
}

void Sound::Stop() {
  for (auto* node : Managers::PoolsManager::GetPoolsActiveElements<Audio::Entities::Sound>()) node->Stop();
}

Sound::State Sound::ChangeState(State state) {
  // An unchanged state returns early, without saving or raising an event.
  if (state == GetState()) return state;
  if (state == State::Disabled) {
    // Switching off before stopping means that a SoundDisabled listener cannot start a sound that
    // outlasts the change.
    Disable();
    Stop();
  } else {
    Enable();
  }
  return GetState();
}

Sound::State Sound::ToggleState() {
  if (GetState() == State::Disabled) {
    Enable();
  } else {
    Disable();
    Stop();
  }
  return GetState();
}

Audio::Entities::Node* Sound::Play(const Audio::Reference& reference, float pitch, float volume, bool loop) {
  // The checks come before CreateElement, so a refused sound takes no node from a pool.
  if (!IsEnabled() || !reference.clip) return nullptr;
  // A chance of 0.5 lets a roll of 0.5 through and refuses 0.6.
  if (Runtime::Current().world().random().Value() > reference.chance) return nullptr;
  // The two branches create different node types; the cast gives the conditional a common base
  // type, and the reference keeps the pooled node from being copied.
  Audio::Entities::Node& node = reference.spatial
                                    ? static_cast<Audio::Entities::Node&>(
                                          Managers::PoolsManager::CreateElement<Audio::Entities::SoundSpatial>())
                                    : Managers::PoolsManager::CreateElement<Audio::Entities::Sound>();
  return &node.Play(reference, pitch, volume, loop);
}

Audio::Entities::Node* Sound::Play(const Audio::Reference& reference, float pitch) {
  return Play(reference, pitch, reference.GetTargetVolume(), false);
}

Audio::Entities::Node* Sound::Play(const Audio::Reference& reference, bool loop) {
  return Play(reference, reference.GetTargetPitch(), reference.GetTargetVolume(), loop);
}

Audio::Entities::Node* Sound::Play(References references, float pitch, float volume, bool loop) {
  // The pick happens before the chance is rolled. If the picked reference fails its roll, nothing
  // plays and no other is tried.
  const auto* reference = Pick(references);
  return reference ? Play(*reference, pitch, volume, loop) : nullptr;
}

Audio::Entities::Node* Sound::Play(References references, float pitch) {
  const auto* reference = Pick(references);
  return reference ? Play(*reference, pitch) : nullptr;
}

Audio::Entities::Node* Sound::Play(References references, bool loop) {
  const auto* reference = Pick(references);
  return reference ? Play(*reference, loop) : nullptr;
}

}  // namespace Kestro::Services

KESTRO_CLASS_INITIALISER(Kestro::Services::Sound::bootKey, &Kestro::Services::Sound::Initialize)
