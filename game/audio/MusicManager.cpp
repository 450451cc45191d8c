#include "game/audio/MusicManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/scene/TweensManager.h"
#include "framework/services/device/Music.h"
#include "game/audio/MusicSettings.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"

namespace Kestro::Application::Managers {

namespace {

using AudioNode = Kestro::Audio::Entities::Node;

struct MusicManagerState {
  AudioNode* music = nullptr;
};

MusicManagerState& Slot() { return Runtime::Current().ManagerState<MusicManagerState>(MusicManager::bootKey); }

// The mixer that owns the theme's output group, or none.
Engine::Audio::AudioMixer* MixerOf(const AudioNode& node) {
  const auto* group = node.GetReference().output;
  return group ? group->audioMixer() : nullptr;
}

}  // namespace

void MusicManager::Initialize() {
  Kestro::Events::ApplicationStarted() += Subscriber(&MusicManager::OnApplicationStarted);
  Kestro::Events::MusicEnabled() += Subscriber(&MusicManager::OnMusicEnabled);
  Kestro::Events::MusicDisabled() += Subscriber(&MusicManager::OnMusicDisabled);
  Events::StateChanged() += Subscriber(&MusicManager::OnStateChanged);
}

AudioNode* MusicManager::music() { return Slot().music; }

Settings::Music& MusicManager::settings() {
  return Kestro::Managers::SettingsManager::GetSettings<Settings::Music>();
}

void MusicManager::PlayMainMusic() {
  MusicManagerState& s = Slot();
  if (s.music) s.music->Stop();  // its binding clears s.music
  AudioNode* node = Kestro::Services::Music::Play(settings().mainTheme, true);
  // The facade stops music nodes itself (music switched off); the binding forgets them then.
  if (node) node->Bind([](AudioNode* bound) { Slot().music = bound; });
}

void MusicManager::EnableMusicFilter(bool animation) { SetFilter(settings().lowpassFilterEnabledValue, animation); }
void MusicManager::DisableMusicFilter(bool animation) { SetFilter(settings().lowpassFilterDisabledValue, animation); }

void MusicManager::SetFilter(float target, bool animation) {
  if (!animation) {
    const auto set = [target] {
      AudioNode* node = Slot().music;
      if (!node) return;
      if (auto* mixer = MixerOf(*node)) mixer->SetFloat(lowpassFilterKey, target);
    };
    // Also at once: the start-up's first state change may come before the next update, and its
    // fade must begin from the muffled value the theme starts with.
    set();
    Kestro::Managers::TweensManager::Library(Runtime::Current().world()).DelayedCall(0.0f, set);
    return;
  }
  AudioNode* node = Slot().music;
  float from = target;
  Engine::Audio::AudioMixer* mixer = node ? MixerOf(*node) : nullptr;
  if (mixer) mixer->GetFloat(lowpassFilterKey, from);
  if (node) node->StopTweens(false, false);
  if (!node) return;
  // From where the filter is now, so a fade interrupted half-way goes on from there.
  node->Sequence({node->Value(settings().lowpassFilterDuration, from, target, [mixer](float value) {
    if (mixer) mixer->SetFloat(lowpassFilterKey, value);
  })});
}

void MusicManager::OnApplicationStarted() {
  PlayMainMusic();
  EnableMusicFilter(false);
}

void MusicManager::OnMusicEnabled() {
  PlayMainMusic();
  EnableMusicFilter(false);
}

// The facade silences the music itself.
void MusicManager::OnMusicDisabled() {}

void MusicManager::OnStateChanged() {
  switch (StatesManager::currentState()) {
    case StatesManager::State::Game: DisableMusicFilter(true); break;
    case StatesManager::State::Preload: break;
    default: EnableMusicFilter(true); break;
  }
}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::MusicManager::bootKey,
                         &Kestro::Application::Managers::MusicManager::Initialize)
