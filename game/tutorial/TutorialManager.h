#pragma once
// The tutorial level. For now only whether the current level is it (level number 0), decided at
// every reset; the tutorial's steps come with the tutorial itself.
namespace Kestro::Application::Managers {

class TutorialManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.TutorialManager";
  TutorialManager() = delete;

  static bool isCurrentLevelTutorial();
  static bool IsTutorialLevel() { return isCurrentLevelTutorial(); }

  static void Initialize();

 private:
  static void OnPreReset();
};

}  // namespace Kestro::Application::Managers
