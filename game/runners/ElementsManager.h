#pragma once
// Before each reset, every object of the Element family that is out of its pool goes back to it:
// the previous level's runners, poles, effects and track pieces.
namespace Kestro::Application::Managers {

class ElementsManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.ElementsManager";
  ElementsManager() = delete;

  static void Initialize();
  static void OnPreReset();
};

}  // namespace Kestro::Application::Managers
