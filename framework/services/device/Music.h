#pragma once
// Music with the player's switch ("states.music" in the preferences; on by default when the
// settings say so). The switch loads when the application has loaded and reads Disabled whenever
// the device cannot play music. Tracks play on pooled music nodes.
#include <functional>

#include "framework/resources/audio/Reference.h"

namespace Kestro::Audio::Entities {
class Node;
}

namespace Kestro::Services {

class Music {
 public:
  static constexpr const char* bootKey = "Kestro.Services.Music";
  static constexpr const char* storageKey = "states.music";
  enum class State { Enabled = 0, Disabled = 1, Paused = 2 };

  struct Slots {
    std::function<bool()> isAvailable = [] { return true; };
  };
  static Slots& slots();

  // Class initialiser: loads the switch on ApplicationLoaded.
  static void Initialize();
  static void Load();

  static State GetState();
  static bool IsEnabled() { return GetState() == State::Enabled; }
  static void SetState(State state);  // only sets it
  static State ChangeState(State state);
  static State ToggleState();
  static bool IsAvailable();  // false while the slot is empty

  static void Enable();   // saved, MusicEnabled
  static void Disable();  // saved, MusicDisabled
  static void Pause();    // not saved; pauses every playing music node, MusicPaused
  static void Resume();   // saved as Enabled; resumes them, MusicResumed
  static void Stop();     // stops every playing music node, MusicStopped

  // Nothing (none) unless enabled and a roll in [0, 1] is at most the reference's chance.
  static Audio::Entities::Node* Play(const Audio::Reference& reference, float pitch, float volume, bool loop);
  static Audio::Entities::Node* Play(const Audio::Reference& reference, float pitch);  // its volume, once
  static Audio::Entities::Node* Play(const Audio::Reference& reference, bool loop);    // its pitch and volume
  static Audio::Entities::Node* Play(const Audio::Reference& reference) { return Play(reference, false); }
};

}  // namespace Kestro::Services
