#pragma once
// The game's haptic table: which events make the device vibrate, and how strongly. Every handler
// goes through the framework's Vibration facade, which honours the player's vibration switch (on
// the desktop the bridge rumbles a connected gamepad).
#include "framework/services/device/Vibration.h"

namespace Kestro::Application::Managers {

class VibrationManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.VibrationManager";
  using Style = Kestro::Services::Vibration::Style;

  VibrationManager() = delete;

  // The class initialiser registers the table (the managers all subscribe at boot, and players
  // expect their haptics).
  static void Initialize();
  // Adds the table's handlers, in the table's order.
  static void Subscribe();
  static void Unsubscribe() {}
};

}  // namespace Kestro::Application::Managers
