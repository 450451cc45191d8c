#pragma once
// The game's scene pieces made when the application has loaded: the full-screen input control,
// placed under the canvas as its first child (behind every screen), and the scene light.
namespace Kestro::Application::Entities {
class Control;
class SceneLight;
}  // namespace Kestro::Application::Entities

namespace Kestro::Application::Managers {

class SceneManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.SceneManager";
  static constexpr const char* controlTemplatePath = "Controls/control";
  static constexpr const char* lightTemplatePath = "Lights/light.scene";

  SceneManager() = delete;

  static Entities::SceneLight* light();
  static Entities::Control* control();

  static void Initialize();

 private:
  static void OnApplicationLoaded();
};

}  // namespace Kestro::Application::Managers
