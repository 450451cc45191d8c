#pragma once
// The booted game with an audio system (silent unless a test asks for the loopback device), and
// what the audio tests read: the sounds playing now by clip, the mixer's parameters.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "framework/resources/audio/Music.h"
#include "framework/resources/audio/Sound.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/settings/SettingsManager.h"
#include "game/audio/MusicSettings.h"
#include "game/audio/SoundSettings.h"
#include "game/flow/StatesManager.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Testing {

class AudioGame : public GameBoot {
 public:
  explicit AudioGame(Engine::Audio::AudioOutput output = Engine::Audio::AudioOutput::Silent)
      : GameBoot([this, output] {
          Engine::Audio::AudioSystemOptions options;
          options.output = output;
          options.assetRoot = assets();
          world().AddSubsystem<Engine::Audio::AudioSystem>(world(), options);
        }) {}

  using Node = Kestro::Audio::Entities::Node;
  using State = Application::Managers::StatesManager::State;

  static Application::Settings::Sound& sound() {
    return Managers::SettingsManager::GetSettings<Application::Settings::Sound>();
  }
  static Application::Settings::Music& music() {
    return Managers::SettingsManager::GetSettings<Application::Settings::Music>();
  }

  // Sound nodes out of their pools now (playing or about to).
  static std::vector<Node*> Sounds() {
    std::vector<Node*> nodes;
    for (auto* n : Managers::PoolsManager::GetPoolsActiveElements<Kestro::Audio::Entities::Sound>()) nodes.push_back(n);
    return nodes;
  }
  static std::vector<Node*> SoundsOf(const Engine::Audio::AudioClip* clip) {
    std::vector<Node*> nodes;
    for (Node* n : Sounds())
      if (n->GetReference().clip == clip) nodes.push_back(n);
    return nodes;
  }
  static int CountOf(const Kestro::Audio::Reference& reference) {
    return static_cast<int>(SoundsOf(reference.clip).size());
  }
  static std::vector<Node*> Tracks() {
    std::vector<Node*> nodes;
    for (auto* n : Managers::PoolsManager::GetPoolsActiveElements<Kestro::Audio::Entities::Music>()) nodes.push_back(n);
    return nodes;
  }

  static float Parameter(Engine::Audio::AudioMixerGroup* group, const char* name) {
    float value = -1.0e9f;
    if (group) group->audioMixer()->GetFloat(name, value);
    return value;
  }
  static float GameplayVolume() { return Parameter(sound().audioMixerGroup, "volumeGameFX"); }
  static float Lowpass() { return Parameter(music().mainTheme.output, "lowpass"); }

  // To the menu, then into a race.
  void ToGame() {
    ToMenu();
    Application::Managers::StatesManager::ChangeState(State::Game);
  }
  // Runs frames for `seconds` of unscaled time.
  void Seconds(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    Frames(frames);
  }

  Engine::Audio::AudioSystem& audio() { return *world().GetSubsystem<Engine::Audio::AudioSystem>(); }
};

}  // namespace Kestro::Testing
