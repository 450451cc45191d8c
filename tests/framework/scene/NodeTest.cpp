/*
 * Exercises Node through CountingNode, which counts its hooks, on a world stepped by hand with
 * RunFrames. The first tests cover waking, sleeping and destruction, the next ones tween sequences
 * and pausing, and the last ones colour, position, rotation and binding to state machines. Tween
 * calls on a node collect into an open sequence, Sequence closes it, and the frames that follow
 * play it. Time advances by 1/60 s a frame, so the frame counts in the tests stand for exact
 * durations.
 */
#include "framework/scene/Node.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Runtime.h"
#include "tests/framework/core/TestMachines.h"
#include "tests/framework/scene/TestNodes.h"

namespace Kestro::Entities {
namespace {

using Testing::CountingNode;

class NodeTest : public ::testing::Test {
 protected:
  Runtime runtime;
  // Bound to the runtime's world, so runtime has to stay declared above it: members are
  // initialized in declaration order.
  Engine::World& world = runtime.world();

  CountingNode& MakeNode(const char* name, Engine::Transform* parent = nullptr) {
    return world.CreateObject(name, parent).AddComponent<CountingNode>();
  }
  // The RectTransform is handed over when the object is created, in place of the plain transform
  // that MakeNode's objects get.
  CountingNode& MakeUINode(const char* name) {
    Engine::Object& o = world.CreateObject(std::make_unique<Engine::UI::RectTransform>(), name, nullptr);
    return o.AddComponent<CountingNode>();
  }
  // The reference cast throws std::bad_cast for a node from MakeNode, so pass nodes from
  // MakeUINode here.
  Engine::UI::RectTransform& RectOf(Node& n) { return dynamic_cast<Engine::UI::RectTransform&>(n.transform()); }
};

TEST_F(NodeTest, ASceneNodeWakesItselfWhenItStarts) {
  CountingNode& node = MakeNode("coin");
  runtime.RunFrames(2);
  EXPECT_TRUE(node.IsCreated());
  EXPECT_TRUE(node.object().activeSelf());
  EXPECT_EQ(node.creates, 1);
}

TEST_F(NodeTest, ANodeSetToDisableOnStartStaysAsleepWithoutItsDisposeHook) {
  CountingNode& node = MakeNode("hidden");
  // Set before the first frame, because the flag is read when the node starts.
  node.disableOnStart = true;
  runtime.RunFrames(3);
  EXPECT_FALSE(node.IsCreated());
  EXPECT_FALSE(node.object().activeSelf());
  EXPECT_EQ(node.creates, 0);
  // The node was never awake, so putting it to sleep must not count as a dispose.
  EXPECT_EQ(node.disposes, 0);
}

TEST_F(NodeTest, CreateAndDisposeAreSafeToRepeat) {
  CountingNode& node = MakeNode("coin");
  node.Create(true);
  node.Create(true);
  EXPECT_EQ(node.creates, 1);
  node.Dispose();
  node.Dispose();
  EXPECT_EQ(node.disposes, 1);
  EXPECT_FALSE(node.object().activeSelf());
  runtime.RunFrames(2);  // asleep: it never started, so it does not wake itself either
  EXPECT_EQ(node.creates, 1);
}

// Passing false skips the OnCreate and OnDispose counts but not the state change: the node is
// created and active with both counters still at zero.
TEST_F(NodeTest, CreateWithoutActionWakesWithoutTheHook) {
  CountingNode& node = MakeNode("coin");
  node.Dispose(false);
  node.Create(false);
  EXPECT_TRUE(node.IsCreated());
  EXPECT_TRUE(node.object().activeSelf());
  EXPECT_EQ(node.creates, 0);
  EXPECT_EQ(node.disposes, 0);
}

TEST_F(NodeTest, DestroyingAnAwakeNodeDisposesItOnce) {
  CountingNode& awake = MakeNode("awake");
  CountingNode& asleep = MakeNode("asleep");
  awake.Create(true);
  asleep.Create(true);
  asleep.Dispose();
  int awakeDisposes = 0, asleepDisposes = 0;
  // The probes are attached after asleep has been disposed by hand, so they see just the disposals
  // caused by Destroy: one for the awake node and none for the other.
  awake.OnDisposeProbe = [&] { ++awakeDisposes; };
  asleep.OnDisposeProbe = [&] { ++asleepDisposes; };
  world.Destroy(awake.object());
  world.Destroy(asleep.object());
  runtime.RunFrames(1);
  EXPECT_EQ(awakeDisposes, 1);
  EXPECT_EQ(asleepDisposes, 0);
}

// The first Move is never closed by Sequence, but two frames set it playing. Delay, Finish and
// Scale then share one new sequence, which makes two in all and not four.
TEST_F(NodeTest, CallsOnASequenceThatAlreadyPlaysStartANewOne) {
  CountingNode& node = MakeNode("mover");
  node.Move(1.0f, 1.0f, 0.0f, 0.0f);  // left open
  runtime.RunFrames(2);
  node.Delay(0.5f);
  node.Finish([] {});
  node.Scale(0.5f, 2.0f);
  EXPECT_EQ(node.GetTweens().size(), 2u);
}

TEST_F(NodeTest, PauseOnAParentPausesEveryActiveChildOnceAndItsSequences) {
  CountingNode& parent = MakeNode("parent");
  CountingNode& child = MakeNode("child", &parent.transform());
  CountingNode& grandchild = MakeNode("grandchild", &child.transform());
  runtime.RunFrames(2);
  // The moving node is the child, so holding it still proves that the parent's pause reaches
  // tweens further down.
  child.Sequence({child.Move(1.0f, 10.0f, 0.0f, 0.0f)});
  runtime.RunFrames(2);
  const float before = child.GetPositionX();
  // Makes sure the move is under way; otherwise the unchanged position after the pause would prove
  // nothing.
  ASSERT_GT(before, 0.0f);

  parent.Pause();
  // The second call finds the nodes already paused and must not run their hooks again, so the
  // counts stay at 1.
  parent.Pause();
  EXPECT_EQ(parent.pauses, 1);
  EXPECT_EQ(child.pauses, 1);
  EXPECT_EQ(grandchild.pauses, 1);
  runtime.RunFrames(5);
  EXPECT_FLOAT_EQ(child.GetPositionX(), before);

  // One Resume undoes both Pause calls, so pauses do not nest.
  parent.Resume();
  EXPECT_FALSE(child.IsPaused());
  runtime.RunFrames(5);
  EXPECT_GT(child.GetPositionX(), before);
}

TEST_F(NodeTest, AfterSequenceTheNextMoveStartsANewSequence) {
  CountingNode& node = MakeNode("mover");
  // The calls in the braces run from left to right before Sequence itself, so the delay and the
  // move are already in the open sequence when Sequence closes and returns it.
  Engine::Tweening::Sequence* first = node.Sequence({node.Delay(0.1f), node.Move(0.2f, 1.0f, 0.0f, 0.0f)});
  node.Move(0.2f, 2.0f, 0.0f, 0.0f);
  const auto tweens = node.GetTweens();
  ASSERT_EQ(tweens.size(), 2u);
  EXPECT_EQ(tweens[0], first);
  EXPECT_NE(tweens[1], first);
  // The duration is 0.1 + 0.2 = 0.3 s. Had the later move joined this sequence, it would be 0.5 s.
  EXPECT_FLOAT_EQ(first->Duration(), 0.3f);  // the second move did not extend the closed one
}

TEST_F(NodeTest, SequencesPlayTheirCallsOneAfterAnotherWithLinearEasing) {
  CountingNode& node = MakeNode("mover");
  bool finished = false;
  node.Sequence({node.Delay(0.5f), node.Move(1.0f, 10.0f, 0.0f, 0.0f), node.Finish([&] { finished = true; })});
  // 0.5 s of delay is 30 frames, so the move is just about to begin and x is still 0.
  runtime.RunFrames(1 + 30);  // the start step, then the delay
  EXPECT_NEAR(node.GetPositionX(), 0.0f, 1e-4f);
  // 30 of the move's 60 frames give x = 10 * 30 / 60 = 5. Another easing could reach the same
  // midpoint, but the linear default is what the test relies on.
  runtime.RunFrames(30);  // half the move
  EXPECT_NEAR(node.GetPositionX(), 5.0f, 0.01f);
  EXPECT_FALSE(finished);
  // The remaining 30 frames and one spare, so the end and the Finish call are not missed through
  // rounding.
  runtime.RunFrames(31);
  EXPECT_NEAR(node.GetPositionX(), 10.0f, 1e-4f);
  EXPECT_TRUE(finished);
}

TEST_F(NodeTest, StopTweensWithoutResetKeepsTheButtonAnimationRunningButUnlisted) {
  CountingNode& node = MakeNode("button");
  // The name is what exempts this sequence from a stop without reset.
  node.Sequence({node.Scale(1.0f, 2.0f), node.Name(Tweener::buttonAnimationName)});
  Engine::Tweening::Sequence* other = node.Sequence({node.Move(1.0f, 5.0f, 0.0f, 0.0f)});
  // A handle is taken while the sequence is live so that it can be asked afterwards whether the
  // tween is still active, without touching the sequence pointer.
  const Engine::Tweening::TweenHandle otherHandle = other->handle();
  runtime.RunFrames(2);

  node.StopTweens(false, false);
  // The list is empty even though the scale animation goes on, so GetTweens cannot be used to tell
  // whether a button is animating.
  EXPECT_TRUE(node.GetTweens().empty());
  EXPECT_FALSE(otherHandle.IsActive());
  const float scale = node.GetScaleX();
  const float x = node.GetPositionX();
  runtime.RunFrames(10);
  EXPECT_GT(node.GetScaleX(), scale);   // still animating
  EXPECT_FLOAT_EQ(node.GetPositionX(), x);
}

// Same set-up as the test above, but with the first argument true the button's name no longer
// protects its sequence.
TEST_F(NodeTest, StopTweensWithResetStopsTheButtonAnimationToo) {
  CountingNode& node = MakeNode("button");
  node.Sequence({node.Scale(1.0f, 2.0f), node.Name(Tweener::buttonAnimationName)});
  runtime.RunFrames(2);
  node.StopTweens(true, false);
  const float scale = node.GetScaleX();
  runtime.RunFrames(10);
  EXPECT_FLOAT_EQ(node.GetScaleX(), scale);
}

TEST_F(NodeTest, StopTweenByNameCompletesOnlyThatSequence) {
  CountingNode& node = MakeNode("mover");
  bool done = false;
  node.Sequence({node.Move(1.0f, 4.0f, 0.0f, 0.0f), node.Finish([&] { done = true; }), node.Name("jump")});
  node.Sequence({node.Scale(1.0f, 3.0f)});
  // No frame runs in this test. Completing with true jumps the move to its end at x = 4 and calls
  // Finish within StopTween, while the scale sequence stays listed.
  node.StopTween("jump", true);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(node.GetPositionX(), 4.0f);
  EXPECT_EQ(node.GetTweens().size(), 1u);
  EXPECT_EQ(node.GetTween("jump"), nullptr);
}

TEST_F(NodeTest, SleepingStopsEverySequence) {
  CountingNode& node = MakeNode("mover");
  node.Sequence({node.Move(1.0f, 4.0f, 0.0f, 0.0f)});
  runtime.RunFrames(2);
  node.Dispose();
  // Waking again must not revive the old move, so x is compared after more frames and the list has
  // to be empty.
  node.Create(true);
  const float x = node.GetPositionX();
  runtime.RunFrames(5);
  EXPECT_FLOAT_EQ(node.GetPositionX(), x);
  EXPECT_TRUE(node.GetTweens().empty());
}

TEST_F(NodeTest, UISequencesIgnoreTheTimeScale) {
  world.SetLayerName(5, "UI");
  CountingNode& ui = MakeUINode("panel");
  // The panel differs from the crate both in its RectTransform and in the layer named UI, so this
  // test does not tell which of the two makes it ignore the time scale.
  ui.object().SetLayer(5);
  CountingNode& scene = MakeNode("crate");
  // At scale 0 a tween on scaled time stands still, so any movement of the panel comes from
  // unscaled time.
  world.time().timeScale = 0.0f;
  ui.Sequence({ui.Move(1.0f, 100.0f, 0.0f, 0.0f)});
  scene.Sequence({scene.Move(1.0f, 100.0f, 0.0f, 0.0f)});
  runtime.RunFrames(10);
  EXPECT_GT(ui.GetPositionX(), 0.0f);
  EXPECT_FLOAT_EQ(scene.GetPositionX(), 0.0f);
}

TEST_F(NodeTest, SetColorReachesImageAndTextAndGetColorReadsTheText) {
  CountingNode& node = MakeUINode("label");
  auto& image = node.object().AddComponent<Engine::UI::Image>();
  auto& text = node.object().AddComponent<Engine::UI::Text>();
  node.SetColor(0.2f, 0.4f, 0.6f, 0.8f);
  EXPECT_EQ(image.color(), Engine::Color(0.2f, 0.4f, 0.6f, 0.8f));
  EXPECT_EQ(text.color(), Engine::Color(0.2f, 0.4f, 0.6f, 0.8f));

  // The two are given different colours so that GetColor shows which one it reads: green means the
  // text.
  image.SetColor(Engine::Color(1, 0, 0, 1));
  text.SetColor(Engine::Color(0, 1, 0, 1));
  EXPECT_EQ(node.GetColor(), Engine::Color(0, 1, 0, 1));
}

TEST_F(NodeTest, FadeSetsEveryAlphaAndReadsTheImageFirst) {
  CountingNode& node = MakeUINode("label");
  auto& image = node.object().AddComponent<Engine::UI::Image>();
  auto& text = node.object().AddComponent<Engine::UI::Text>();
  text.SetColor(Engine::Color(0, 1, 0, 1));
  node.SetFade(0.25f);
  EXPECT_FLOAT_EQ(image.alpha(), 0.25f);
  // The green stays and the alpha alone changes, so a fade must not overwrite the colour.
  EXPECT_EQ(text.color(), Engine::Color(0, 1, 0, 0.25f));
  // The image now has 0.5 and the text 0.25. GetFade returns 0.5, so it prefers the image, whereas
  // GetColor prefers the text.
  image.SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(node.GetFade(), 0.5f);
}

// With neither image nor text the setters do nothing and do not fail. The getters fall back to
// opaque black and 0, so a fade of 0 can also mean that there is nothing to fade.
TEST_F(NodeTest, WithoutComponentsColourIsBlackAndFadeZero) {
  CountingNode& node = MakeNode("empty");
  node.SetColor(Engine::Color(1, 1, 1, 1));
  node.SetFade(1.0f);
  EXPECT_EQ(node.GetColor(), Engine::Color(0, 0, 0, 1));
  EXPECT_FLOAT_EQ(node.GetFade(), 0.0f);
  EXPECT_FLOAT_EQ(node.GetProgress(), 0.0f);
}

TEST_F(NodeTest, TheUIPositionIsTheAnchoredPosition) {
  CountingNode& node = MakeUINode("panel");
  Engine::UI::RectTransform& rect = RectOf(node);
  rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rect.SetAnchoredPosition({30.0f, 40.0f});
  // x and y come from the anchored position, z from the local position.
  EXPECT_EQ(node.GetPosition(), glm::vec3(30.0f, 40.0f, rect.localPosition().z));
  node.SetPosition(5.0f, 6.0f, 7.0f);
  EXPECT_EQ(rect.anchoredPosition(), glm::vec2(5.0f, 6.0f));
  // Setting one axis keeps the others: (5, 6, 7) becomes (5, 9, 7).
  node.SetPositionY(9.0f);
  EXPECT_EQ(rect.anchoredPosition3D(), glm::vec3(5.0f, 9.0f, 7.0f));
}

TEST_F(NodeTest, RotationSettersWorkInLocalEulerAngles) {
  CountingNode& node = MakeNode("spinner");
  // The one-argument form turns about z, and the later change of x must leave that 30 in place.
  node.SetRotation(30.0f);
  EXPECT_NEAR(node.GetRotationZ(), 30.0f, 1e-3f);
  node.SetRotationX(10.0f);
  EXPECT_NEAR(node.GetRotationX(), 10.0f, 1e-3f);
  EXPECT_NEAR(node.GetRotationZ(), 30.0f, 1e-3f);
}

TEST_F(NodeTest, LerpAngleTakesTheShorterArc) {
  // From 350 to 10 the difference of -340 wraps to +20, and half of it gives 360. The result is
  // not brought back to 0, so callers can get angles of 360 or more.
  EXPECT_FLOAT_EQ(Base::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  // The other way the difference of 340 wraps to -20, so the result is 10 - 10 = 0.
  EXPECT_FLOAT_EQ(Base::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(Base::LerpAngle(0.0f, 90.0f, 0.5f), 45.0f);
}

TEST_F(NodeTest, SubscribeChildrenBindsEveryNodeBelowButNotItself) {
  Testing::TestGlobalMachine global;
  Testing::TestUIMachine ui;
  CountingNode& parent = MakeNode("parent");
  CountingNode& child = MakeNode("child", &parent.transform());
  CountingNode& asleep = MakeNode("asleep", &child.transform());
  // An inactive object has to be bound as well, or a sleeping node could not be woken by a state
  // change.
  asleep.object().SetActive(false);

  parent.SubscribeChildren();
  global.ChangeState<Testing::TestGlobalMachine::Menu>();
  EXPECT_EQ(parent.menuEnters, 0);
  EXPECT_EQ(child.menuEnters, 1);
  EXPECT_EQ(asleep.menuEnters, 1);

  parent.UnsubscribeChildren();
  // Leaving for Game first makes the next change a real entry into Menu, which a node still bound
  // would count as a second one.
  global.ChangeState<Testing::TestGlobalMachine::Game>();
  global.ChangeState<Testing::TestGlobalMachine::Menu>();
  EXPECT_EQ(child.menuEnters, 1);
}

}  // namespace
}  // namespace Kestro::Entities
