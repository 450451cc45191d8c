#pragma once
// Haptic feedback with the player's on/off switch ("states.vibration" in the preferences). The
// switch loads when the application has loaded and reads Disabled whenever the device cannot
// vibrate.
#include <functional>

namespace Kestro::Services {

class Vibration {
 public:
  static constexpr const char* bootKey = "Kestro.Services.Vibration";
  static constexpr const char* storageKey = "states.vibration";
  enum class State { Enabled = 0, Disabled = 1 };
  enum class Style { Light = 0, Medium = 1, Heavy = 2, Rigid = 3, Soft = 4 };

  struct Slots {
    std::function<void(Style)> vibrate;
    std::function<bool()> isAvailable;
  };
  static Slots& slots();

  // Class initialiser: loads the switch on ApplicationLoaded.
  static void Initialize();
  static void Load();

  static State GetState();
  static bool IsEnabled() { return GetState() == State::Enabled; }
  static void SetState(State state);
  static State ChangeState(State state);
  static State ToggleState();
  static bool IsAvailable();  // false while the slot is empty

  // Nothing while disabled.
  static void Vibrate(Style style);
};

}  // namespace Kestro::Services
