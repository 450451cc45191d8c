#pragma once
// The game's global shader values. At boot it applies the store lighting when the game starts in
// the store (it never does) and opens the screen hole fully ("_HoleRadius" 1).
namespace Kestro::Application::Managers {

class ShaderManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.ShaderManager";
  static constexpr const char* holeRadiusName = "_HoleRadius";
  ShaderManager() = delete;

  static void Initialize();
  // Writes the global "_HoleRadius": 1 shows the whole screen, 0 closes it. Below 1 the main
  // camera's screen-hole effect is switched on; at 1 it is off and costs nothing.
  static void holeRadius(float value);
  static float GetHoleRadius();
};

}  // namespace Kestro::Application::Managers
