#pragma once
// Switches music and sound on at start (when their stored switches are on) and keeps the music
// paused while the application is paused with its audio.
namespace Kestro::Managers {

class AudioManager {
 public:
  static constexpr const char* bootKey = "Kestro.Managers.AudioManager";

  // Class initialiser: subscribes the three handlers.
  static void Initialize();

  static void OnApplicationStarted();           // MusicEnabled / SoundEnabled for switches that are on
  static void OnApplicationPaused(bool audio);  // with audio and music on: music paused
  static void OnApplicationResumed();           // paused music: enabled again
};

}  // namespace Kestro::Managers
