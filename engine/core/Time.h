#pragma once
// Frame timing shared by the whole world. Values are plain fields, read by everyone and written
// only by the frame loop (and by game code that changes the time scale or the fixed step).

namespace Engine {

struct Time {
  static constexpr float headlessFrameTime = 1.0f / 60.0f;
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;

  float deltaTime = 0.0f;          // scaled frame time
  float unscaledDeltaTime = 0.0f;  // real frame time, clamped
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float time = 0.0f;               // scaled time since start
  float unscaledTime = 0.0f;
  float fixedTime = 0.0f;
  int frameCount = 0;              // counts frames from 0
  int targetFrameRate = 60;
  bool inFixedTimeStep = false;
};

}  // namespace Engine
