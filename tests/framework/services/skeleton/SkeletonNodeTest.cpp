/*
 * Drives a skeleton node against a real player holding a small hand-written skeleton, and checks
 * what the node's calls do to the player's tracks, pose, skin and handlers. Time moves mostly
 * through explicit player steps, so expected values follow from the key times and durations in the
 * YAML. Events travel from the player through the node to the static skeleton event, where the
 * fixture collects their names. Completion takes a separate path, through the single action stored
 * on the node.
 */
#include "framework/services/skeleton/SkeletonNode.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/SkeletonData.h"
#include "engine/animation/SkeletonPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Runtime.h"
#include "framework/services/skeleton/SkeletonEvents.h"

namespace Kestro::Entities {
namespace {

using Engine::Animation::SkeletonData;
using Engine::Animation::SkeletonPlayer;
using Engine::Animation::TrackEntry;

// A hand with one arm and a face: "press" waves and raises "Press" half-way; "pop" is short.
const char* handSkeleton = R"(
bones:
  - {name: root}
  - {name: arm, parent: root, x: 40, rotation: 10}
slots:
  - {name: face, bone: root, attachment: smile, attachments: [smile, frown, wink]}
skins:
  angry: {face: frown}
animations:
  press:
    duration: 1
    bones:
      arm:
        rotate: [[0, 0], [1, 90]]
        translate: [[0, 0, 0], [1, 10, 20]]
    events:
      - {time: 0.5, name: Press}
  blink:
    duration: 1
    slots:
      face: [[0, wink], [0.5, smile]]
  pop:
    duration: 0.5
)";

class SkeletonNodeTest : public ::testing::Test {
 protected:
  // The runtime must be declared before the world reference, since members initialise in
  // declaration order and the reference is taken from it.
  Runtime runtime;
  Engine::World& world = runtime.world();
  SkeletonPlayer* player = nullptr;
  SkeletonNode* node = nullptr;
  std::vector<std::string> events;

  void SetUp() override {
    Engine::Object& o = world.CreateObject(std::make_unique<Engine::UI::RectTransform>(), "hand", nullptr);
    // The player gets its data before the node joins the same object, so the node has a ready
    // player beside it.
    player = &o.AddComponent<SkeletonPlayer>();
    player->SetData(SkeletonData::FromYaml(handSkeleton, "hand.yaml"));
    node = &o.AddComponent<SkeletonNode>();
    SkeletonEvents::SkeletonEvent() +=
        Subscriber<std::string>([this](const std::string& text) { events.push_back(text); });
  }

  // An idle track reads as "-", so tests can compare any track by text without checking for null.
  std::string Current(int track) const {
    const TrackEntry* e = player->GetCurrent(track);
    return e ? e->name() : std::string("-");
  }
  float ArmRotation() const { return player->Bone("arm")->localEulerAngles().z; }
};

TEST_F(SkeletonNodeTest, FindsThePlayerOnItsObjectAndHasNoWorldPlayer) {
  EXPECT_EQ(Engine::TypeRegistry::Global().Find("Kestro.Entities.SkeletonNode"), &SkeletonNode::StaticType());
  EXPECT_TRUE(SkeletonNode::StaticType().IsSubclassOf(Node::StaticType()));
  EXPECT_EQ(node->skeletonGraphic(), player);
  EXPECT_EQ(node->skeletonAnimation(), nullptr);
}

TEST_F(SkeletonNodeTest, StartPlaysOnATrackReplacingWhatPlaysThere) {
  node->StartAnimation("press", true);
  ASSERT_EQ(Current(0), "press");
  EXPECT_TRUE(player->GetCurrent(0)->loop);
  // This queued entry exists to be dropped: were it to survive the later start on track 0, the
  // final count would be three, not two.
  node->AddAnimation("pop");
  node->StartAnimation(1, "blink");
  EXPECT_EQ(Current(1), "blink");
  EXPECT_FALSE(player->GetCurrent(1)->loop);
  EXPECT_EQ(Current(0), "press");
  // Starting again on track 0 replaces the current entry and drops what was queued.
  node->StartAnimation(0, "pop");
  EXPECT_EQ(Current(0), "pop");
  EXPECT_FALSE(player->GetCurrent(0)->loop);
  EXPECT_EQ(player->Entries().size(), 2u);  // pop on 0, blink on 1
}

TEST_F(SkeletonNodeTest, AddQueuesAfterTheCurrentEntryWithNoDelay) {
  node->StartAnimation("pop");
  node->AddAnimation(0, "press", true);
  // The count includes queued entries as well as the current one.
  ASSERT_EQ(player->Entries().size(), 2u);
  EXPECT_EQ(Current(0), "pop");
  // At 0.4 of its 0.5 duration the short clip must still hold the track.
  player->Step(0.4f);
  EXPECT_EQ(Current(0), "pop");
  player->Step(0.2f);  // pop ends at 0.5: press has played 0.1
  ASSERT_EQ(Current(0), "press");
  EXPECT_TRUE(player->GetCurrent(0)->loop);
  EXPECT_NEAR(player->GetCurrent(0)->trackTime, 0.1f, 1e-4f);
  // Adding on an empty track plays at once.
  node->AddAnimation(2, "blink");
  EXPECT_EQ(Current(2), "blink");
}

TEST_F(SkeletonNodeTest, StopsOneTrackOrAll) {
  node->StartAnimation(0, "press", true);
  node->StartAnimation(1, "blink", true);
  node->StopAnimation(1);
  EXPECT_EQ(Current(0), "press");
  EXPECT_EQ(Current(1), "-");
  node->StartAnimation(1, "blink", true);
  // The queued entry makes sure that stopping everything also empties the queue; otherwise it
  // could take over the track.
  node->AddAnimation(1, "pop");
  node->StopAnimations();
  EXPECT_EQ(Current(0), "-");
  EXPECT_EQ(Current(1), "-");
  EXPECT_TRUE(player->Entries().empty());
}

TEST_F(SkeletonNodeTest, PauseHoldsEveryEntryAndResumePlaysOn) {
  node->StartAnimation(0, "press");
  node->AddAnimation(0, "pop");
  node->StartAnimation(1, "blink");
  player->Step(0.2f);
  node->PauseAnimations();
  // The entries include the queued "pop", so pausing must also reach animations that have not
  // begun.
  for (const TrackEntry* e : player->Entries()) EXPECT_EQ(e->timeScale, 0.0f) << e->name();
  // Unpaused, this step would take "press" from 0.2 to 0.7, past its event at 0.5; an unchanged
  // time and no event show that it is held.
  player->Step(0.5f);
  EXPECT_NEAR(player->GetCurrent(0)->trackTime, 0.2f, 1e-4f);
  EXPECT_TRUE(events.empty());
  node->ResumeAnimations();
  for (const TrackEntry* e : player->Entries()) EXPECT_EQ(e->timeScale, 1.0f) << e->name();
  // Play resumes from 0.2 and reaches 0.6, crossing the event at 0.5 once.
  player->Step(0.4f);
  EXPECT_NEAR(player->GetCurrent(0)->trackTime, 0.6f, 1e-4f);
  EXPECT_EQ(events, std::vector<std::string>{"Press"});
}

TEST_F(SkeletonNodeTest, SkinSwitchPutsTheSlotsBackInTheSetupPose) {
  node->StartAnimation("blink");
  // The face shows "wink" from time 0 until 0.5, so at 0.1 the slot differs from its setup
  // attachment.
  player->Step(0.1f);
  ASSERT_EQ(player->CurrentAttachment("face"), "wink");
  node->SetSkin("angry");
  EXPECT_EQ(player->skin(), "angry");
  // The skin maps the face to "frown"; seeing it without another step shows that the switch itself
  // reset the slot.
  EXPECT_EQ(player->CurrentAttachment("face"), "frown");
  node->SetSkin("");
  EXPECT_EQ(player->CurrentAttachment("face"), "smile");
}

TEST_F(SkeletonNodeTest, ResetStopsEverythingAndRestoresTheSetupPose) {
  node->StartAnimation(0, "press", true);
  node->StartAnimation(1, "blink", true);
  // A quarter of the way in, the arm has turned and the face still winks, so the reset has both a
  // bone and a slot to restore.
  player->Step(0.25f);
  ASSERT_GT(ArmRotation(), 20.0f);
  ASSERT_EQ(player->CurrentAttachment("face"), "wink");
  node->Reset();
  EXPECT_TRUE(player->Entries().empty());
  EXPECT_NEAR(ArmRotation(), 10.0f, 1e-3f);
  EXPECT_EQ(player->Bone("arm")->anchoredPosition(), glm::vec2(40, 0));
  EXPECT_EQ(player->CurrentAttachment("face"), "smile");
  // Nothing plays on afterwards.
  player->Step(0.5f);
  EXPECT_NEAR(ArmRotation(), 10.0f, 1e-3f);
}

TEST_F(SkeletonNodeTest, RuntimeEventsRaiseTheSkeletonEventOncePerEventAfterRepeatedStarts) {
  node->StartAnimation("press", true);
  // The second start must not attach a second event handler, or the single event at 0.5 would be
  // collected twice.
  node->StartAnimation("press", true);
  node->StartAnimation(1, "pop");
  player->Step(0.6f);
  EXPECT_EQ(events, std::vector<std::string>{"Press"});
  // Looping time goes from 0.6 to 1.6, crossing the next event at 1.5.
  player->Step(1.0f);  // the next loop's event
  EXPECT_EQ(events, (std::vector<std::string>{"Press", "Press"}));
}

TEST_F(SkeletonNodeTest, CompletionRunsTheLastActionGiven) {
  int started = 0;
  int added = 0;
  node->StartAnimation(0, "pop", false, [&] { ++started; });
  // The node keeps one action for all entries, so this one replaces the first even though the
  // first animation is still playing.
  node->AddAnimation(0, "pop", false, [&] { ++added; });
  player->Step(0.6f);  // the first pop completes
  EXPECT_EQ(started, 0);
  EXPECT_EQ(added, 1);
  // The queued clip had already played 0.1, so this step takes it to 0.6, past its end at 0.5.
  player->Step(0.5f);  // the queued one too
  EXPECT_EQ(added, 2);
  // A start without an action clears it.
  node->StartAnimation("pop");
  player->Step(0.6f);
  EXPECT_EQ(added, 2);
  EXPECT_FALSE(node->completeAction);
}

TEST_F(SkeletonNodeTest, ACompletionActionMayStartTheNextAnimation) {
  int completions = 0;
  node->StartAnimation("pop", false, [&] {
    ++completions;
    // This start happens while the player is still reporting the completion, so the step must not
    // clear or overwrite the new entry when it carries on.
    node->StartAnimation("press");
  });
  player->Step(0.6f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Current(0), "press");
}

TEST_F(SkeletonNodeTest, WithoutAPlayerEveryCallDoesNothing) {
  // A player below the node's object is not the node's: only its own object counts.
  Engine::Object& bare = world.CreateObject(std::make_unique<Engine::UI::RectTransform>(), "bare", nullptr);
  Engine::Object& child = world.CreateObject(std::make_unique<Engine::UI::RectTransform>(), "child", &bare.transform());
  auto& childPlayer = child.AddComponent<SkeletonPlayer>();
  childPlayer.SetData(SkeletonData::FromYaml(handSkeleton, "hand.yaml"));
  auto& lone = bare.AddComponent<SkeletonNode>();
  EXPECT_EQ(lone.skeletonGraphic(), nullptr);
  int completions = 0;
  lone.StartAnimation("press", true, [&] { ++completions; });
  lone.StartAnimation(1, "blink");
  lone.AddAnimation("pop", false, [&] { ++completions; });
  lone.PauseAnimations();
  lone.ResumeAnimations();
  lone.SetSkin("angry");
  lone.StopAnimation(0);
  lone.StopAnimations();
  lone.Reset();
  EXPECT_TRUE(childPlayer.Entries().empty());
  EXPECT_EQ(childPlayer.skin(), "");
  // The child's player must stay untouched: no entries, no skin and no handler from the node above
  // it.
  EXPECT_FALSE(static_cast<bool>(childPlayer.onEvent));
  childPlayer.Step(2.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(SkeletonNodeTest, ARemovedNodeLeavesThePlayerWithoutItsHandlers) {
  node->StartAnimation("press", true, [] {});
  world.Destroy(*node);
  // The handlers are checked after a frame has run, not straight after the destroy call.
  runtime.RunFrames(1);
  EXPECT_FALSE(static_cast<bool>(player->onEvent));
  EXPECT_FALSE(static_cast<bool>(player->onComplete));
  // This step passes the event at 0.5, which would be collected if a handler were still attached.
  player->Step(1.5f);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace Kestro::Entities
