#pragma once
// The game's speed (slow motion and freezing) and the per-frame time modification m that scales
// every runner's and every moving obstacle's movement. Speeds are written per reference frame of
// 1/60 s; multiplied by m they give this frame's displacement.
#include <string>

namespace Kestro::Application::Managers {

class TimeManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.TimeManager";
  static constexpr const char* timeScaleTweenName = "TimeScaleTween";

  TimeManager() = delete;

  // m: the smoothed frame time × 60 (1 at a steady 60 frames per second, 0 while frozen).
  static float GetTimeModification();
  // Tweens the engine's time scale to endValue over duration seconds (0: at once), independent of
  // the time scale itself; the physics step follows gradually. Raises GameSpeedChanged.
  static void ChangeGameSpeed(float duration, float endValue);

  static float customTimeScale();
  static float defaultFixedDeltaTime();
  static float finishFixedDeltaTime();

  static void Initialize();
  static void OnUpdate();

 private:
  static void OnPreReset();
  static void OnApplicationResumed();
  static void OnQuitPopupShown();
  static void OnQuitPopupHidden();
};

}  // namespace Kestro::Application::Managers
