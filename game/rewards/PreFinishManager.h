#pragma once
// What comes between the end of a level and the finish screen: the chest room when three keys are
// held, otherwise straight to Finish.
namespace Kestro::Application::Managers {

class PreFinishManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.PreFinishManager";
  PreFinishManager() = delete;

  static void Initialize();

 private:
  static void OnPreFinishState();
  static void OnChestsPopupHidden();
};

}  // namespace Kestro::Application::Managers
