#pragma once
// The development-mode switch. Development mode does not exist in this game: the switch can be
// written (under "states.develop") and its events raised, but it always reads as off.
namespace Kestro::Services {

class Develop {
 public:
  enum class State { Enabled = 0, Disabled = 1 };
  static constexpr const char* storageKey = "states.develop";

  static void Initialize() {}

  static bool IsEnabled() { return false; }
  static State GetState() { return State::Disabled; }
  // Writes the state through the framework storage and flushes it.
  static void SetState(State state);
  // Write Enabled / Disabled, then raise DevelopEnabled / DevelopDisabled.
  static void Enable();
  static void Disable();
  // Enable() when `state` is Enabled; returns Disabled.
  static State ChangeState(State state);
  // Enable(); returns Disabled.
  static State ToggleState();
};

}  // namespace Kestro::Services
