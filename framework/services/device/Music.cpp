/*
 * Keeps the music switch and starts tracks on pooled nodes while it is on. The switch lives in the
 * current Runtime and is reached through Current(), which loads it from the preferences on first
 * use. ChangeState and ToggleState choose among Enable, Disable, Pause, Resume and Stop, which
 * update the state, the preference, the playing nodes and the events as each needs.
 */
#include "framework/services/device/Music.h"

#include "engine/core/World.h"
#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/audio/Music.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/services/device/detail/SwitchPreferences.h"

namespace Kestro::Services {

namespace {
struct MusicState {
  bool loaded = false;
  Music::State state = Music::State::Disabled;
};
// Loading on first use means a caller that runs before ApplicationLoaded still sees the stored
// choice, not the initial Disabled.
MusicState& Current() {
  auto& s = Runtime::Current().Slot<MusicState>();
  if (!s.loaded) Music::Load();
  return s;
}
void Save(Music::State state) { detail::WritePreference(Music::storageKey, static_cast<int>(state)); }
}  // namespace

Music::Slots& Music::slots() { return Runtime::Current().Slot<Slots>(); }

// Load runs again at this event even if an earlier read already loaded the switch, so a state set
// before then without being saved is replaced.
void Music::Initialize() { Events::ApplicationLoaded() += Subscriber<>(&Music::Load); }

void Music::Load() {
  auto& s = Runtime::Current().Slot<MusicState>();
  // Marked first, so an isAvailable slot that asks for the state does not start Load again and
  // recurse.
  s.loaded = true;
  const auto byDefault = Managers::SettingsManager::settings().audio.music.isEnableByDefault ? State::Enabled : State::Disabled;
  // The default takes the place of a missing preference. A stored 0 gives Enabled and 1 gives
  // Disabled; a stored 2 gives the default, because Paused is not a saved state.
  const int stored = detail::ReadPreference(storageKey, static_cast<int>(byDefault));
  // Only on and off are ever saved; anything else is not ours and reads as the default.
  s.state = stored == 0 ? State::Enabled : stored == 1 ? State::Disabled : byDefault;
  // Changes only the state in memory. The stored choice survives and applies again at a load where
  // music is available.
  if (!IsAvailable()) s.state = State::Disabled;
}

Music::State Music::GetState() { return Current().state; }
// Going through Current() makes the load happen first; otherwise the next read would load over the
// new value.
void Music::SetState(State state) { Current().state = state; }

bool Music::IsAvailable() {
  const auto& available = slots().isAvailable;
  return available && available();
}

void Music::Enable() {
  Current().state = State::Enabled;
  Save(State::Enabled);
  Events::MusicEnabled().Call();
}

void Music::Disable() {
  Current().state = State::Disabled;
  Save(State::Disabled);
  Events::MusicDisabled().Call();
}

void Music::Pause() {
  // Nothing is saved, so a restart during a pause goes back to the last saved choice.
  Current().state = State::Paused;
  for (auto* node : Managers::PoolsManager::GetPoolsActiveElements<Audio::Entities::Music>()) node->Pause();
  Events::MusicPaused().Call();
}

void Music::Resume() {
  Current().state = State::Enabled;
  Save(State::Enabled);
  for (auto* node : Managers::PoolsManager::GetPoolsActiveElements<Audio::Entities::Music>()) node->Resume();
  Events::MusicResumed().Call();
}

void Music::Stop() {
  for (auto* node : Managers::PoolsManager::GetPoolsActiveElements<Audio::Entities::Music>()) node->Stop();
  Events::MusicStopped().Call();
}

Music::State Music::ChangeState(State state) {
  const State previous = GetState();
  // Asking for the current state saves nothing and raises no event.
  if (state == previous) return previous;
  switch (state) {
    case State::Paused: Pause(); break;
    case State::Disabled:
      // The switch goes off before the nodes stop, so a MusicDisabled listener that tries to play
      // gets nothing.
      Disable();
      Stop();
      break;
    case State::Enabled:
      // Leaving Disabled only turns the switch on, while leaving Paused must also resume the
      // paused nodes.
      if (previous == State::Disabled) Enable();
      else Resume();
      break;
  }
  return GetState();
}

Music::State Music::ToggleState() {
  switch (GetState()) {
    case State::Paused: Resume(); break;
    case State::Disabled: Enable(); break;
    case State::Enabled:
      Disable();
      Stop();
      break;
  }
  return GetState();
}

Audio::Entities::Node* Music::Play(const Audio::Reference& reference, float pitch, float volume, bool loop) {
  if (!IsEnabled()) return nullptr;
  // With a chance of 0.25, a roll of 0.2 plays and 0.3 does not. The roll comes before
  // CreateElement, so a refused track takes no node from the pool.
  if (Runtime::Current().world().random().Value() > reference.chance) return nullptr;
  auto& node = Managers::PoolsManager::CreateElement<Audio::Entities::Music>();
  return &node.Play(reference, pitch, volume, loop);
}

Audio::Entities::Node* Music::Play(const Audio::Reference& reference, float pitch) {
  return Play(reference, pitch, reference.GetTargetVolume(), false);
}

Audio::Entities::Node* Music::Play(const Audio::Reference& reference, bool loop) {
  return Play(reference, reference.GetTargetPitch(), reference.GetTargetVolume(), loop);
}

}  // namespace Kestro::Services

KESTRO_CLASS_INITIALISER(Kestro::Services::Music::bootKey, &Kestro::Services::Music::Initialize)
