#pragma once
// Sound effects with the player's switch ("states.sound" in the preferences; on by default when
// the settings say so), loaded when the application has loaded. Sounds play on pooled sound
// nodes, positional ones on the positional sound nodes.
#include <span>

#include "framework/resources/audio/Reference.h"

namespace Kestro::Audio::Entities {
class Node;
}

namespace Kestro::Services {

class Sound {
 public:
  static constexpr const char* bootKey = "Kestro.Services.Sound";
  static constexpr const char* storageKey = "states.sound";
  enum class State { Enabled = 0, Disabled = 1 };

  // Class initialiser: loads the switch on ApplicationLoaded.
  static void Initialize();
  static void Load();

  static State GetState();
  static bool IsEnabled() { return GetState() == State::Enabled; }
  static void SetState(State state);  // only sets it
  static State ChangeState(State state);
  static State ToggleState();

  static void Enable();   // saved, SoundEnabled
  static void Disable();  // saved, SoundDisabled
  static void Stop();     // every playing sound node

  // Nothing (none) while disabled, for a reference without a clip, or when a roll in [0, 1]
  // exceeds the reference's chance.
  using References = std::span<const Audio::Reference>;
  static Audio::Entities::Node* Play(const Audio::Reference& reference, float pitch, float volume, bool loop);
  static Audio::Entities::Node* Play(const Audio::Reference& reference, float pitch);  // its volume, once
  static Audio::Entities::Node* Play(const Audio::Reference& reference, bool loop);    // its pitch and volume
  static Audio::Entities::Node* Play(const Audio::Reference& reference) { return Play(reference, false); }
  // One of the references, chosen uniformly; none for an empty list.
  static Audio::Entities::Node* Play(References references, float pitch, float volume, bool loop);
  static Audio::Entities::Node* Play(References references, float pitch);
  static Audio::Entities::Node* Play(References references, bool loop);
};

}  // namespace Kestro::Services
