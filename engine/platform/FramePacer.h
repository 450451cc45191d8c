#pragma once
// Keeps the windowed loop near the target frame rate (Time::targetFrameRate) when vsync does not,
// and reports the real time each frame took — what World::Frame takes as its delta.
#include <chrono>

namespace Engine::Platform {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FramePacer(int targetFrameRate = 60);

  void SetTargetFrameRate(int fps);  // 0 or less: no waiting
  // Waits out the rest of the frame's time slice (if any), then returns the seconds since the
  // previous call (the first call returns one target frame).
  float WaitForNextFrame();
  // Only measures: for loops where vsync already paces the frame.
  float Measure();

 private:
  Clock::duration target_{};
  Clock::time_point last_{};
  bool started_ = false;
};

}  // namespace Engine::Platform
