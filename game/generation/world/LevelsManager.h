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
};

}  // namespace Kestro::Application::Managers
