#pragma once
// Before each reset, every object of the Element family that is out of its pool goes back to it:
// the previous level's runners, poles, effects and track pieces. As a race starts, the pools of the
// one-shot effects of deaths and hits are filled up to what a race takes, so that they do not grow
// during it.
namespace Kestro::Application::Managers {

class ElementsManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.ElementsManager";
  ElementsManager() = delete;

  static void Initialize();
  static void OnPreReset();
  static void OnGameState();
};

}  // namespace Kestro::Application::Managers
