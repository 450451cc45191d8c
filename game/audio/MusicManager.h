#pragma once
// Keeps the looping main theme playing and muffles it with the mixer's low-pass ("lowpass")
// everywhere but in the race: outside it the theme sounds distant, and it opens up when the race
// starts. Switching music back on restarts the theme from its beginning, muffled.
#include "framework/resources/audio/AudioNode.h"

namespace Kestro::Application::Settings {
class Music;
}

namespace Kestro::Application::Managers {

class MusicManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.MusicManager";
  static constexpr const char* lowpassFilterKey = "lowpass";

  MusicManager() = delete;

  // The class initialiser: ApplicationStarted, MusicEnabled, MusicDisabled and StateChanged.
  static void Initialize();

  // The theme now playing, or none.
  static Kestro::Audio::Entities::Node* music();
  static Settings::Music& settings();

  // Destroys the theme node if any, then plays the theme looped through the Music facade.
  static void PlayMainMusic();
  // Engages (muffles) or opens the filter. Animated: from the current value over the settings'
  // duration, restarting any fade in progress; else at the tweening library's next update.
  static void EnableMusicFilter(bool animation);
  static void DisableMusicFilter(bool animation);

 private:
  static void SetFilter(float target, bool animation);
  static void OnApplicationStarted();
  static void OnMusicEnabled();
  static void OnMusicDisabled();
  static void OnStateChanged();
};

}  // namespace Kestro::Application::Managers
