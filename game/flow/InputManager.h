#pragma once
// Turns the device's back key (Escape on the desktop) into EscapeButtonClicked, checked on the
// framework's per-frame Update.
namespace Kestro::Application::Managers {

class InputManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.InputManager";
  InputManager() = delete;

  static void Initialize();
  static void DetectInputs();
};

}  // namespace Kestro::Application::Managers
