#pragma once
// A real world with the tween manager, stepped one headless frame (1/60 s) at a time.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace Engine::Tweening::Testing {

constexpr float kFrame = Engine::Time::headlessFrameTime;

// Runs a function in Update (or LateUpdate) so tests can act at a given place in the frame.
class FrameHook : public Engine::Behaviour {
 public:
  std::function<void()> onUpdate;
  std::function<void()> onLateUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() { tweens.SetDefaultEase(Ease::Linear); }

  Engine::Transform& NewTransform(const std::string& name = "box") { return world.CreateObject(name).transform(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame();
  }

  Engine::World world{7};
  TweenManager& tweens = world.AddSubsystem<TweenManager>(world);
};

}  // namespace Engine::Tweening::Testing
