// A tween whose target goes away is killed, never run against it.
#include "tests/engine/tween/TweenFixture.h"

namespace Engine::Tweening::Testing {
namespace {

using TweenTargets = TweenTest;

// A component whose value is tweened through a getter and a setter.
class Gauge : public Engine::Behaviour {};

TEST_F(TweenTargets, DestroyingTheObjectKillsItsTweens) {
  Transform& box = NewTransform();
  int kills = 0, completes = 0;
  tweens.Move(box, {1, 0, 0}, 1.0f).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
  Frames(10);
  world.Destroy(box.object());
  Frames(100);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTargets, AnObjectMarkedThisFrameIsNotTweenedInThatFramesStep) {
  Transform& box = NewTransform();
  auto& hook = box.object().AddComponent<FrameHook>();
  auto& observer = NewTransform("observer").object().AddComponent<FrameHook>();
  tweens.Move(box, {60, 0, 0}, 1.0f);
  Frames(5);
  const float before = box.position().x;
  float inLateUpdate = -1;
  hook.onUpdate = [&] { world.Destroy(box.object()); };
  observer.onLateUpdate = [&] { inLateUpdate = box.position().x; };
  world.Frame();
  EXPECT_FLOAT_EQ(inLateUpdate, before);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTargets, DestroyingAChildObjectOrAComponentKillsTheTweensAimedAtIt) {
  Transform& parent = NewTransform("parent");
  Transform& child = world.CreateObject("child", &parent).transform();
  auto& gauge = NewTransform("gauge").object().AddComponent<Gauge>();
  float level = 0;  // kept outside the component, which is freed at the end of the frame
  tweens.Scale(child, 2.0f, 1.0f);
  tweens.To(gauge, [&] { return level; }, [&](float v) { level = v; }, 1.0f, 1.0f);
  tweens.To(gauge.object(), [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
  Frames(3);
  world.Destroy(gauge);  // the component only
  world.DestroyImmediate(parent.object());
  EXPECT_EQ(tweens.ActiveCount(), 2);  // the child's scale is gone at once
  const float before = level;
  world.Frame();  // the gauge is only marked: its tween is killed, not run, in this step
  EXPECT_FLOAT_EQ(level, before);
  EXPECT_EQ(tweens.ActiveCount(), 1);  // the one aimed at the gauge's object
  Frames(3);
  EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(TweenTargets, ANestedTweenStopsTouchingADestroyedTargetWhileItsSequenceGoesOn) {
  Transform& box = NewTransform();
  Transform& keep = NewTransform("keep");
  bool finished = false;
  tweens.CreateSequence()
      .Append(tweens.Move(box, {1, 0, 0}, 0.2f))
      .Join(tweens.Move(keep, {2, 0, 0}, 0.4f))
      .AppendCallback([&] { finished = true; });
  Frames(3);
  world.Destroy(box.object());
  Frames(30);
  EXPECT_TRUE(finished);
  EXPECT_EQ(keep.position(), glm::vec3(2, 0, 0));
}

TEST_F(TweenTargets, ATransformTweenGivenAnotherIdentityStillEndsWithItsTransform) {
  Transform& box = NewTransform();
  int handleOwner = 0;
  int kills = 0;
  tweens.Move(box, {1, 0, 0}, 1.0f).SetTarget(&handleOwner).OnKill([&] { ++kills; });
  world.Frame();
  world.DestroyImmediate(box.object());
  EXPECT_EQ(kills, 1);
  Frames(2);
  EXPECT_EQ(tweens.Kill(&handleOwner), 0);
}

TEST_F(TweenTargets, ASequenceWithATargetEndsWithIt) {
  Transform& box = NewTransform();
  bool called = false;
  tweens.CreateSequence().AppendInterval(0.5f).AppendCallback([&] { called = true; }).SetTarget(box);
  Frames(5);
  world.Destroy(box.object());
  Frames(60);
  EXPECT_FALSE(called);
}

TEST_F(TweenTargets, TweensDieQuietlyWithTheWorld) {
  auto w = std::make_unique<Engine::World>(1);
  auto& m = w->AddSubsystem<TweenManager>(*w);
  Transform& box = w->CreateObject("box").transform();
  int kills = 0;
  m.Move(box, {1, 0, 0}, 1.0f).OnKill([&] { ++kills; });
  w->Frame();
  w.reset();  // objects go first: the manager drops their tweens before it is destroyed
  EXPECT_EQ(kills, 1);
}

}  // namespace
}  // namespace Engine::Tweening::Testing
