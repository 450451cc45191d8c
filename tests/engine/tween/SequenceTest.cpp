// Sequences: placing tweens and callbacks on a timeline, nesting, loops.
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace Engine::Tweening::Testing {
namespace {

using Sequences = TweenTest;

TEST_F(Sequences, AppendJoinInsertAndIntervalsPlaceItemsOnTheTimeline) {
  float a = 0, b = 0, c = 0, d = 0;
  Sequence& s = tweens.CreateSequence();
  s.Append(tweens.Float(0, 1, 0.5f, [&](float v) { a = v; }))
      .Join(tweens.Float(0, 1, 0.25f, [&](float v) { b = v; }))
      .AppendInterval(0.25f)
      .Append(tweens.Float(0, 1, 0.5f, [&](float v) { c = v; }))
      .Insert(0.25f, tweens.Float(0, 1, 0.1f, [&](float v) { d = v; }))
      .PrependInterval(0.5f);
  // a and b at 0.5, d at 0.75, c at 1.25 after the 0.5 s put in front.
  EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
  Frames(1 + 42);  // 0.7 s: a at 0.2 of 0.5, b at 0.2 of 0.25, d not reached (starts at 0.75)
  EXPECT_NEAR(a, 0.4f, 1e-4f);
  EXPECT_NEAR(b, 0.8f, 1e-4f);
  EXPECT_FLOAT_EQ(d, 0.0f);
  Frames(9);  // 0.85 s: d done
  EXPECT_NEAR(d, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(c, 0.0f);
  Frames(36);  // 1.45 s: a, b done; interval over at 1.25; c at 0.2 of 0.5
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_NEAR(c, 0.4f, 1e-4f);
}

TEST_F(Sequences, CallbacksFireInTimelineOrderAtTheirFrame) {
  std::vector<std::string> log;
  auto mark = [&](const char* what) { return [&log, what, this] { log.push_back(std::string(what) + "@" + std::to_string(world.time().frameCount)); }; };
  Sequence& s = tweens.CreateSequence();
  s.AppendCallback(mark("first"))
      .Append(tweens.Float(0, 1, 0.5f, [](float) {}).OnComplete(mark("tween done")))
      .AppendCallback(mark("after tween"))
      .InsertCallback(0.25f, mark("quarter"))
      .AppendInterval(0.1f)
      .OnComplete(mark("sequence done"));
  Frames(1 + 60);
  // frame 0 is the first step; 0.25 s is reached at frame 15, 0.5 s at 30, 0.6 s at 36.
  EXPECT_EQ(log, (std::vector<std::string>{"first@0", "quarter@15", "tween done@30", "after tween@30",
                                           "sequence done@36"}));
}

TEST_F(Sequences, MovesOfOneTargetHandOverEvenWhenAFrameSkipsPastBoth) {
  Transform& box = NewTransform();
  tweens.CreateSequence().Append(tweens.Move(box, {1, 0, 0}, 0.1f)).Append(tweens.Move(box, {1, 2, 0}, 0.1f));
  Frames(1 + 9);  // 0.15 s: the second move started from where the first ended
  EXPECT_NEAR(box.position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(box.position().y, 1.0f, 1e-4f);

  Transform& other = NewTransform("other");
  tweens.CreateSequence().Append(tweens.Move(other, {1, 0, 0}, 0.1f)).Append(tweens.Move(other, {1, 2, 0}, 0.1f));
  world.Frame();
  world.Frame(0.3f);
  EXPECT_EQ(other.position(), glm::vec3(1, 2, 0));
}

TEST_F(Sequences, NestedSequencesAndLoopsReplayTheirCallbacks) {
  int leading = 0, inner = 0;
  float value = 0;
  Sequence& innerSeq = tweens.CreateSequence();
  innerSeq.AppendInterval(0.1f).AppendCallback([&] { ++inner; });
  Sequence& outer = tweens.CreateSequence();
  outer.AppendCallback([&] { ++leading; })
      .Append(innerSeq)
      .Append(tweens.Float(0, 1, 0.2f, [&](float v) { value = v; }))
      .SetLoops(3, LoopType::Restart);
  EXPECT_FLOAT_EQ(outer.Duration(false), 0.3f);
  Frames(1 + 24);  // 0.4 s: into the second loop, at 0.1
  EXPECT_EQ(leading, 2);
  EXPECT_EQ(inner, 2);
  EXPECT_NEAR(value, 0.0f, 1e-4f);  // restarted: the float is back at its start
  Frames(30);  // 0.9 s: done
  EXPECT_EQ(leading, 3);
  EXPECT_EQ(inner, 3);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Sequences, YoyoPlaysChildrenBackwardsAndCallbacksOnTheWayBack) {
  Transform& box = NewTransform();
  int middle = 0;
  tweens.CreateSequence()
      .Append(tweens.MoveLocal(box, {2, 0, 0}, 0.5f))
      .InsertCallback(0.25f, [&] { ++middle; })
      .SetLoops(2, LoopType::Yoyo);
  Frames(1 + 45);  // 0.75 s: back half way
  EXPECT_NEAR(box.localPosition().x, 1.0f, 1e-4f);
  EXPECT_EQ(middle, 2);
  Frames(20);
  EXPECT_NEAR(box.localPosition().x, 0.0f, 1e-5f);
}

TEST_F(Sequences, NestedTweensBelongToTheSequence) {
  float value = 0;
  Tweener& child = tweens.Float(0, 1, 1.0f, [&](float v) { value = v; }).SetId("child");
  Sequence& s = tweens.CreateSequence().Append(child).SetId("parent");
  EXPECT_TRUE(child.IsNested());
  EXPECT_EQ(tweens.ActiveCount(), 1);
  EXPECT_EQ(tweens.KillById("child"), 0);  // only the sequence controls it
  child.Kill();
  Frames(31);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  TweenHandle childHandle = child.handle();
  s.Kill();
  EXPECT_FALSE(childHandle.IsActive());
  world.Frame();
  EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(Sequences, RefusesTweensThatCannotBeNested) {
  Sequence& s = tweens.CreateSequence();
  Tweener& endless = tweens.Float(0, 1, 1.0f, [](float) {}).SetLoops(-1);
  EXPECT_THROW(s.Append(endless), std::invalid_argument);
  EXPECT_THROW(s.Append(s), std::invalid_argument);
  Tweener& running = tweens.Float(0, 1, 1.0f, [](float) {});
  Tweener& fresh = tweens.Float(0, 1, 1.0f, [](float) {});
  s.Append(fresh);
  EXPECT_THROW(tweens.CreateSequence().Append(fresh), std::invalid_argument);  // already nested
  world.Frame();
  EXPECT_THROW(tweens.CreateSequence().Append(running), std::invalid_argument);  // already playing
  EXPECT_THROW(s.AppendInterval(1.0f), std::logic_error);                        // sequence playing
}

TEST_F(Sequences, EaseBendsTheWholeTimeline) {
  float value = 0;
  tweens.CreateSequence().Append(tweens.Float(0, 1, 1.0f, [&](float v) { value = v; })).SetEase(Ease::InQuad);
  Frames(1 + 30);
  EXPECT_NEAR(value, 0.25f, 1e-3f);
}

}  // namespace
}  // namespace Engine::Tweening::Testing
