// When tweens start and advance within the frame.
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace Engine::Tweening::Testing {
namespace {

using TweenTiming = TweenTest;

// The starting step fires OnStart and leaves the clock at 0, so the time of the frame in which a
// tween is made is not charged to it. The next frame moves x by 6/60 = 0.1.
TEST_F(TweenTiming, MadeBeforeAFrameStartsThereWithoutAdvancingThenAdvances) {
  Transform& box = NewTransform();
  int starts = 0;
  Tweener& move = tweens.Move(box, {6, 0, 0}, 1.0f).OnStart([&] { ++starts; });
  world.Frame();
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(box.position().x, 0.0f);
  EXPECT_FLOAT_EQ(move.Elapsed(), 0.0f);
  world.Frame();
  EXPECT_NEAR(box.position().x, 6.0f * kFrame, 1e-5f);
  EXPECT_NEAR(move.Elapsed(), kFrame, 1e-6f);
}

TEST_F(TweenTiming, MadeInUpdateStartsInThatFramesTweenStep) {
  Transform& box = NewTransform();
  auto& hook = box.object().AddComponent<FrameHook>();
  TweenHandle made;
  // Records the order of events: OnStart sets 0 and LateUpdate then adds 1, giving 1. In the
  // opposite order the result would be 0.
  float seenInLateUpdate = -1.0f;
  hook.onUpdate = [&] {
    // Frames count from 0, so this is the last of the three run below, and the tween has had just
    // its starting step when they end.
    if (world.time().frameCount == 2) made = tweens.Move(box, {1, 0, 0}, 0.5f).OnStart([&] { seenInLateUpdate = 0; }).handle();
  };
  hook.onLateUpdate = [&] {
    if (world.time().frameCount == 2) seenInLateUpdate += 1.0f;  // OnStart ran before LateUpdate
  };
  Frames(3);
  EXPECT_FLOAT_EQ(seenInLateUpdate, 1.0f);
  // Fatal on failure, because Get is dereferenced next.
  ASSERT_TRUE(made.IsActive());
  EXPECT_FLOAT_EQ(made.Get()->Elapsed(), 0.0f);
  world.Frame();
  EXPECT_NEAR(made.Get()->Elapsed(), kFrame, 1e-6f);
}

TEST_F(TweenTiming, MadeByACallbackDuringTheStepWaitsForTheNextStep) {
  std::vector<std::pair<int, float>> values;  // (frame, value)
  // A tween added during a step must not also run in it, or its first value would be recorded in
  // frame 0.
  tweens.CreateSequence().AppendCallback([&] {
    tweens.Float(10.0f, 20.0f, 1.0f, [&](float v) { values.emplace_back(world.time().frameCount, v); });
  });
  world.Frame();  // frame 0: the callback runs and makes the tween
  EXPECT_TRUE(values.empty());
  world.Frame();  // frame 1: its first step, at the start
  // Fatal on failure, since the next lines index into the list.
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].first, 1);
  EXPECT_FLOAT_EQ(values[0].second, 10.0f);
  world.Frame();  // frame 2: advancing
  ASSERT_EQ(values.size(), 2u);
  EXPECT_NEAR(values[1].second, 10.0f + 10.0f * kFrame, 1e-4f);
}

// The first three have something due at time 0 and must run in the starting step, in the order
// they were made.
TEST_F(TweenTiming, WhatSitsAtTimeZeroRunsAtTheFirstStep) {
  Transform& box = NewTransform();
  std::vector<std::string> log;
  tweens.Move(box, {3, 4, 5}, 0.0f).OnComplete([&] { log.push_back("zero-length"); });
  tweens.CreateSequence().AppendCallback([&] { log.push_back("leading"); }).AppendInterval(1.0f);
  tweens.DelayedCall(0.0f, [&] { log.push_back("delayed 0"); });
  // Half a frame is not due at elapsed 0; it is passed in the second step, when the clock reads
  // 1/60 s.
  tweens.CreateSequence().AppendInterval(kFrame * 0.5f).AppendCallback([&] { log.push_back("later"); });
  world.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"zero-length", "leading", "delayed 0"}));
  EXPECT_EQ(box.position(), glm::vec3(3, 4, 5));
  world.Frame();
  EXPECT_EQ(log.back(), "later");
}

// The 10 + 21 frames are one starting step and 30 of delay. Reading the start at that point gives
// 5 + (10 - 5) / 2 = 7.5 half way; a start of 0 read when the tween was made would give 5.
TEST_F(TweenTiming, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
  Transform& box = NewTransform();
  tweens.MoveLocal(box, {10, 0, 0}, 1.0f).SetDelay(0.5f);
  Frames(10);
  box.SetLocalPosition({5, 0, 0});  // moved by game code during the delay
  Frames(21);  // 0.5 s played: the delay is over, the tween just began
  EXPECT_NEAR(box.localPosition().x, 5.0f, 1e-4f);
  Frames(30);  // half way
  EXPECT_NEAR(box.localPosition().x, 7.5f, 1e-3f);
}

TEST_F(TweenTiming, TimeScaleAppliesUnlessTheTweenIgnoresIt) {
  float scaled = 0.0f, unscaled = 0.0f, doubled = 0.0f;
  tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; });
  tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetIgnoreTimeScale();
  tweens.Float(0.0f, 1.0f, 10.0f, [&](float v) { doubled = v; }).SetTimeScale(2.0f);
  // Set before the first frame, so it covers the whole run: 60 frames give 0.25 s of scaled time.
  // The tween's own scale multiplies that to 0.5 s, which is 0.05 of its 10 s.
  world.time().timeScale = 0.25f;
  Frames(61);  // one real second after the first step
  EXPECT_NEAR(scaled, 0.25f, 1e-4f);
  EXPECT_NEAR(unscaled, 1.0f, 1e-4f);
  EXPECT_NEAR(doubled, 0.05f, 1e-4f);
  world.time().timeScale = 0.0f;  // the game is paused; menus still animate
  float menu = 0.0f;
  tweens.Float(0.0f, 1.0f, 0.5f, [&](float v) { menu = v; }).SetIgnoreTimeScale();
  // One starting step and 15 frames of real time: 0.25 s of 0.5 s. The scaled tween gains nothing
  // at a time scale of 0.
  Frames(16);
  EXPECT_NEAR(scaled, 0.25f, 1e-4f);
  EXPECT_NEAR(menu, 0.5f, 1e-4f);
}

TEST_F(TweenTiming, ALongFrameIsClampedAndFinishesTheTween) {
  Transform& box = NewTransform();
  bool done = false;
  tweens.Move(box, {1, 0, 0}, 0.2f).OnComplete([&] { done = true; });
  // The starting step must come first, since it does not advance the tween and the long frame
  // would be spent on it.
  world.Frame();
  world.Frame(5.0f);  // a hitch: clamped to 1/3 s, past the end
  EXPECT_TRUE(done);
  EXPECT_EQ(box.position(), glm::vec3(1, 0, 0));
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace Engine::Tweening::Testing
