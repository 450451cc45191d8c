// Kill, complete, pause and play: by tween, by id, by target and all; handles; queries.
#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace Engine::Tweening::Testing {
namespace {

using TweenControl = TweenTest;

// Tallies of callback calls, kept by the test so they can still be read after the tween is gone.
struct Counts {
  int complete = 0, kill = 0, update = 0;
};

// The callbacks hold value and counts by reference, so both must outlive the tween. It runs from 0
// to 1, which makes the value equal to the share of the duration played.
Tweener& Counted(TweenManager& tweens, float& value, Counts& counts, float duration = 1.0f) {
  return tweens.Float(0, 1, duration, [&value](float v) { value = v; })
      .OnComplete([&counts] { ++counts.complete; })
      .OnKill([&counts] { ++counts.kill; })
      .OnUpdate([&counts] { ++counts.update; });
}

TEST_F(TweenControl, KillStopsWhereItIsAndFiresOnlyOnKill) {
  float value = 0;
  Counts counts;
  Tweener& t = Counted(tweens, value, counts);
  TweenHandle h = t.handle();
  Frames(31);
  t.Kill();
  // The tween is looked at through its handle from here on, since a killed object goes back to a
  // pool and may be reused.
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(h.Get(), nullptr);
  Frames(10);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  EXPECT_EQ(counts.complete, 0);
  EXPECT_EQ(counts.kill, 1);
  h.Kill();  // a stale handle is harmless
  EXPECT_EQ(counts.kill, 1);
}

// Both routes must set the end value and fire OnComplete and OnKill once each, within the call and
// without waiting for a frame.
TEST_F(TweenControl, CompleteJumpsToTheEndAndFiresCompletion) {
  struct Case {
    const char* name;
    bool killWithComplete;
  };
  for (const Case c : {Case{"Complete()", false}, Case{"Kill(true)", true}}) {
    SCOPED_TRACE(c.name);
    float value = 0;
    Counts counts;
    Tweener& t = Counted(tweens, value, counts);
    Frames(5);
    if (c.killWithComplete) t.Kill(true);
    else t.Complete();
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(counts.complete, 1);
    EXPECT_EQ(counts.kill, 1);
    Frames(2);
    EXPECT_EQ(counts.complete, 1);
  }
}

// Completing must not skip what lies between: the callback at 1.0 s still runs, before OnComplete,
// and the second move still reaches its end.
TEST_F(TweenControl, CompletingASequenceRunsTheRestOfItsTimeline) {
  std::vector<std::string> log;
  Transform& box = NewTransform();
  Sequence& s = tweens.CreateSequence();
  s.Append(tweens.Move(box, {1, 0, 0}, 1.0f))
      .AppendCallback([&] { log.push_back("half"); })
      .Append(tweens.Move(box, {1, 1, 0}, 1.0f))
      .OnComplete([&] { log.push_back("done"); });
  world.Frame();
  s.Complete();
  EXPECT_EQ(log, (std::vector<std::string>{"half", "done"}));
  EXPECT_EQ(box.position(), glm::vec3(1, 1, 0));
}

// Four tweens: a has a move (slide) and a scale, b has a move (slide) and a rotation (spin). The
// counts returned below follow from which of them are left at that point.
TEST_F(TweenControl, ByIdByTargetAndAllActOnTheMatchingTweens) {
  Transform& a = NewTransform("a");
  Transform& b = NewTransform("b");
  tweens.Move(a, {1, 0, 0}, 1.0f).SetId("slide");
  tweens.Scale(a, 2.0f, 1.0f);
  tweens.Move(b, {1, 0, 0}, 1.0f).SetId("slide");
  tweens.Rotate(b, {0, 90, 0}, 1.0f).SetId("spin");
  world.Frame();
  EXPECT_TRUE(tweens.IsTweening(a));
  EXPECT_EQ(tweens.PauseById("slide"), 2);
  EXPECT_EQ(tweens.PlayingCount(), 2);
  // The second argument also counts paused tweens; without it the two paused slides are not seen.
  EXPECT_TRUE(tweens.IsTweeningId("slide", true));
  EXPECT_FALSE(tweens.IsTweeningId("slide"));
  Frames(30);
  EXPECT_FLOAT_EQ(a.position().x, 0.0f);  // paused
  EXPECT_NEAR(a.localScale().x, 1.5f, 1e-4f);
  EXPECT_EQ(tweens.PlayById("slide"), 2);
  // Takes the move and the scale of a, leaving the two on b; completing spin then leaves one.
  EXPECT_EQ(tweens.Kill(a), 2);
  EXPECT_FALSE(tweens.IsTweening(a, true));
  EXPECT_EQ(tweens.CompleteById("spin"), 1);
  EXPECT_NEAR(b.eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(tweens.ActiveCount(), 1);
  EXPECT_EQ(tweens.PauseAll(), 1);
  EXPECT_EQ(tweens.PlayingCount(), 0);
  EXPECT_EQ(tweens.PlayAll(), 1);
  EXPECT_EQ(tweens.CompleteAll(), 1);
  EXPECT_EQ(b.position(), glm::vec3(1, 0, 0));
  // CompleteAll has already removed the last tween, so there is nothing to count.
  EXPECT_EQ(tweens.KillAll(), 0);
}

TEST_F(TweenControl, PausedTweensKeepTheirPlaceAndResume) {
  float value = 0;
  // Paused before its first step, the tween has not started, so after Play it still needs one
  // starting frame before the 30 that bring it to 0.5.
  Tweener& t = tweens.Float(0, 1, 1.0f, [&](float v) { value = v; }).SetPaused(true);
  Frames(10);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.0f);
  t.Play();
  Frames(1 + 30);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  t.TogglePause();
  Frames(10);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenControl, CallbacksThatKillAndMakeTweensDuringTheStepAreSafe) {
  float victim = 0, made = -1;
  Counts victimCounts;
  // The victim was made after the killer, so it sits later in the step the killer runs in.
  Tweener& killer = tweens.Float(0, 1, 0.1f, [](float) {});
  Tweener& v = Counted(tweens, victim, victimCounts);
  TweenHandle victimHandle = v.handle();
  // Runs in the middle of the manager's step, at 0.1 s (six frames after the start). The step must
  // cope with a later entry dying, the list growing under it and the new entries being killed
  // before they have run.
  killer.OnComplete([&] {
    victimHandle.Kill();
    for (int i = 0; i < 100; ++i) tweens.Float(5, 6, 1.0f, [&](float x) { made = x; });  // grows the list
    tweens.KillAll();  // kills everything, the new ones included
  });
  Frames(1 + 6);
  const int updatesAtKill = victimCounts.update;
  Frames(5);
  // No update after the kill, and a single OnKill although both the handle and KillAll reached the
  // victim.
  EXPECT_EQ(victimCounts.update, updatesAtKill);
  EXPECT_EQ(victimCounts.kill, 1);
  // Still the initial value, so none of the hundred new tweens called its setter.
  EXPECT_FLOAT_EQ(made, -1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenControl, ATweenMayKillOrCompleteItselfFromItsOwnCallbacks) {
  float value = 0;
  int kills = 0, completes = 0;
  Tweener& self = tweens.Float(0, 1, 1.0f, [&](float v) { value = v; }).OnKill([&] { ++kills; });
  TweenHandle h = self.handle();
  // The handle is captured by value and Get is tested for null before use. The kill comes at the
  // first update past 0.2 s, so the value stops short of 0.25.
  self.OnUpdate([h] {
    if (h.Get() && h.Get()->Elapsed() > 0.2f) h.Kill();
  });
  Tweener& finisher = tweens.Float(0, 1, 1.0f, [](float) {}).OnComplete([&] { ++completes; });
  TweenHandle f = finisher.handle();
  finisher.OnStepComplete([] {});
  // Completing from inside OnUpdate must end the tween there, so that OnComplete fires once and
  // not again in later frames.
  finisher.OnUpdate([f] { f.Complete(); });
  Frames(20);
  EXPECT_EQ(kills, 1);
  EXPECT_LT(value, 0.25f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(f.IsActive());
}

TEST_F(TweenControl, StaleHandlesStayDeadWhenTheTweenObjectIsReused) {
  TweenHandle old = tweens.Float(0, 1, 1.0f, [](float) {}).handle();
  old.Kill();
  world.Frame();  // returned to the pool
  // The new tween may occupy the very object the old handle pointed to, so the handle must tell
  // one use of the object from the next, and its Kill must not reach the newcomer.
  Tweener& reused = tweens.Float(0, 1, 1.0f, [](float) {});
  EXPECT_EQ(static_cast<Tween*>(&reused), static_cast<Tween*>(reused.handle().Get()));
  EXPECT_FALSE(old.IsActive());
  old.Kill();
  EXPECT_TRUE(reused.IsActive());
}

TEST_F(TweenControl, QueriesReportProgress) {
  Tweener& t = tweens.Float(0, 1, 0.5f, [](float) {}).SetLoops(3).SetDelay(0.25f);
  // The total is 3 * 0.5 = 1.5 and leaves out the delay; passing false asks for a single loop.
  EXPECT_FLOAT_EQ(t.Duration(), 1.5f);
  EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
  Frames(1 + 15 + 36);  // the delay, then 0.6 s
  // 0.6 s is one whole loop of 0.5 plus 0.1 into the second; the delay does not count as elapsed
  // time.
  EXPECT_NEAR(t.Elapsed(), 0.6f, 1e-4f);
  EXPECT_NEAR(t.Elapsed(false), 0.1f, 1e-4f);
  EXPECT_EQ(t.CompletedLoops(), 1);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_FALSE(t.IsComplete());
}

}  // namespace
}  // namespace Engine::Tweening::Testing
