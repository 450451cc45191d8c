/*
 * Measures the time between frames and, when asked, waits until a full frame slice has passed
 * since the last one. Both ways of pacing end in Measure, which alone moves last_ forward.
 */
#include "engine/platform/FramePacer.h"

#include <thread>

namespace Engine::Platform {

FramePacer::FramePacer(int targetFrameRate) { SetTargetFrameRate(targetFrameRate); }

void FramePacer::SetTargetFrameRate(int fps) {
  // 60 fps gives a slice of about 16.67 ms; zero stands for no waiting.
  target_ = fps > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))
                    : Clock::duration::zero();
}

float FramePacer::Measure() {
  const auto now = Clock::now();
  // There is no earlier frame to measure from, so one target frame is reported, or 1/60 s without
  // a target.
  if (!started_) {
    started_ = true;
    last_ = now;
    return target_.count() > 0 ? std::chrono::duration<float>(target_).count() : 1.0f / 60.0f;
  }
  const float seconds = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return seconds;
}

float FramePacer::WaitForNextFrame() {
  if (started_ && target_.count() > 0) {
    // Counted from when the last frame was really measured, so a late frame is not made up for by
    // shorter ones. With last_ at 100 ms and 60 fps, it sleeps until about 115.67 ms and spins
    // until 116.67 ms.
    const auto deadline = last_ + target_;
    // Sleep most of the gap, then spin the last millisecond: sleep overshoots on busy systems.
    const auto spinFrom = deadline - std::chrono::milliseconds(1);
    if (Clock::now() < spinFrom) std::this_thread::sleep_until(spinFrom);
    while (Clock::now() < deadline) std::this_thread::yield();
  }
  return Measure();
}

}  // namespace Engine::Platform
