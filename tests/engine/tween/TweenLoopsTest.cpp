// Loops: restart, yoyo, incremental, endless; step-complete and complete callbacks.
#include <cmath>

#include "tests/engine/tween/TweenFixture.h"

namespace Engine::Tweening::Testing {
namespace {

using TweenLoops = TweenTest;

// One row of the table below: how to loop, how long to play, and what the value and callbacks must
// show then.
struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  int framesPlayed;  // after the first step
  float expected;    // value of a 0 -> 1 tween of 0.25 s
  int stepsCompleted;
  bool complete;
};

// A loop lasts 0.25 s, or 15 frames. At 21 frames it is 6/15 = 0.4 into the second loop, which
// yoyo turns into 1 - 0.4 = 0.6. At 36 frames two loops are done, so incremental gives 2 + 0.4 =
// 2.4. The row with 50 frames runs past the end at 45 and must stay at 3.
TEST_F(TweenLoops, ValuesAcrossLoopsFollowTheLoopType) {
  const LoopCase cases[] = {
      {"restart, first loop", 2, LoopType::Restart, 6, 0.4f, 0, false},
      {"restart, second loop", 2, LoopType::Restart, 21, 0.4f, 1, false},
      {"restart, end", 2, LoopType::Restart, 30, 1.0f, 2, true},
      {"yoyo, going back", 2, LoopType::Yoyo, 21, 0.6f, 1, false},
      {"yoyo, end back at start", 2, LoopType::Yoyo, 30, 0.0f, 2, true},
      {"yoyo, third loop forward", 3, LoopType::Yoyo, 36, 0.4f, 2, false},
      {"incremental, third loop", 3, LoopType::Incremental, 36, 2.4f, 2, false},
      {"incremental, end", 3, LoopType::Incremental, 50, 3.0f, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float value = -1.0f;
    // The getter reads the start value from here, so each case needs a fresh zero.
    float holder = 0.0f;
    int steps = 0;
    bool complete = false;
    tweens.To(&holder, [&] { return holder; }, [&](float v) { holder = v; value = v; }, 1.0f, 0.25f)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { complete = true; });
    Frames(1 + c.framesPlayed);
    EXPECT_NEAR(value, c.expected, 1e-4f);
    EXPECT_EQ(steps, c.stepsCompleted);
    EXPECT_EQ(complete, c.complete);
    // Unfinished cases would otherwise go on calling lambdas that refer to this iteration's
    // locals.
    tweens.KillAll();
    world.Frame();
  }
}

// Easing the way back afresh from the far end would give 1 - 0.25 = 0.75 at its half way point, so
// the second check tells the two apart.
TEST_F(TweenLoops, YoyoPlaysTheEasedCurveBackwards) {
  Transform& box = NewTransform();
  tweens.Move(box, {1, 0, 0}, 0.5f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Frames(1 + 15);  // forward, half way: InQuad(0.5) = 0.25
  EXPECT_NEAR(box.position().x, 0.25f, 1e-4f);
  Frames(30);  // backward, half way again: the same point of the curve
  EXPECT_NEAR(box.position().x, 0.25f, 1e-4f);
}

TEST_F(TweenLoops, IncrementalMovesKeepGoing) {
  Transform& box = NewTransform();
  box.SetPosition({1, 0, 0});
  // Each loop repeats the change of (1, 1, 0) from where the last one ended: four loops of 15
  // frames take x from 1 to 5 and y from 0 to 4.
  tweens.Move(box, {2, 1, 0}, 0.25f).SetLoops(4, LoopType::Incremental);
  Frames(1 + 60);
  EXPECT_NEAR(box.position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(box.position().y, 4.0f, 1e-4f);
}

TEST_F(TweenLoops, EndlessLoopsRunUntilCompletedAtTheEndOfTheCurrentLoop) {
  float value = 0.0f;
  int steps = 0, completes = 0;
  Tweener& t = tweens.Float(0.0f, 1.0f, 0.1f, [&](float v) { value = v; }).SetLoops(-1).OnStepComplete([&] {
    ++steps;
  }).OnComplete([&] { ++completes; });
  EXPECT_TRUE(std::isinf(t.Duration()));
  EXPECT_FLOAT_EQ(t.Duration(false), 0.1f);
  Frames(1 + 600);  // ten seconds: a hundred loops
  // Neither 0.1 s nor 1/60 s is exact in binary, so the hundredth loop may end a frame to either
  // side.
  EXPECT_NEAR(steps, 100, 1);
  EXPECT_TRUE(t.IsPlaying());
  // Moves half a loop on, so that Complete has part of a loop left to finish.
  Frames(3);
  // Read before Complete, which ends the tween; finishing the current loop must add exactly one
  // step.
  const int loopsBefore = t.CompletedLoops();
  TweenHandle h = t.handle();
  t.Complete();
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(steps, loopsBefore + 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenLoops, ManyLoopsPassedInOneFrameEachCompleteOnce) {
  int steps = 0;
  bool complete = false;
  tweens.Float(0.0f, 1.0f, 0.01f, [](float) {}).SetLoops(10).OnStepComplete([&] { ++steps; }).OnComplete([&] {
    complete = true;
  });
  world.Frame();
  // 0.2 s is room for twenty loops of 0.01 s, but the steps must stop at the ten that were set.
  world.Frame(0.2f);
  EXPECT_EQ(steps, 10);
  EXPECT_TRUE(complete);
}

}  // namespace
}  // namespace Engine::Tweening::Testing
