#pragma once
// The player's advertising switch, kept under "states.ad" (0 on, 1 off) and read when the
// application has loaded. Rewarded placements ignore it; everything else shows nothing while off.
namespace Kestro::Services {

class Ad {
 public:
  enum class State { Enabled = 0, Disabled = 1 };
  static constexpr const char* storageKey = "states.ad";

  // Class initialiser: reads the switch on ApplicationLoaded.
  static void Initialize();
  static void Load();

  static State GetState();
  static bool IsEnabled() { return GetState() == State::Enabled; }

  // Set, save (with a flush) and raise AdEnabled / AdDisabled.
  static void Enable();
  static void Disable();
  // Only sets the state: no save, no event.
  static void SetState(State state);
  // Enable() or Disable() when `state` differs from the current one; returns the state.
  static State ChangeState(State state);
  static State ToggleState();
};

}  // namespace Kestro::Services
