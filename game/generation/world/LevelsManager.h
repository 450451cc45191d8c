#pragma once
// The level being played. For now only the outcome flags the ad policy reads; starting, finishing
// and the level list come with the track.
namespace Kestro::Application::Managers {

class LevelsManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.LevelsManager";
  LevelsManager() = delete;

  // The level being played was won; the level before it was won.
  static bool isCurrentLevelSucceed();
  static bool isPreviousLevelSucceed();
  static void SetCurrentLevelSucceed(bool value);
  static void SetPreviousLevelSucceed(bool value);
  // z of the finish line; no finish (infinity) until a level sets one.
  static float GetLevelLength();
  static void SetLevelLength(float length);
};

}  // namespace Kestro::Application::Managers
