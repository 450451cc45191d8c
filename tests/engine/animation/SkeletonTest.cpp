/*
 * Checks that a SkeletonPlayer builds bones and attachments from YAML and moves them with
 * animations played on numbered tracks. The data passes from SkeletonData::FromYaml to SetData;
 * SetAnimation and AddAnimation then fill a track, and Step advances it, poses the bones and calls
 * the event and completion handlers. Most tests step by hand, and one runs world frames to check
 * that game time drives the player. The handlers write to a shared log, so the order of events and
 * completions can be compared as a whole.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/SkeletonPlayer.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace Engine::Animation {
namespace {

// The arm's set-up values are deliberately not zero, so a timeline that replaced them would give
// different results from one that adds to them. In blink, the ~ key removes the attachment from
// the slot. The events of wave and pop differ in that pop gives no int, which is logged as 0.
const char* starSkeleton = R"(
bones:
  - {name: root}
  - {name: arm, parent: root, x: 40, rotation: 10}
slots:
  - {name: face, bone: root, attachment: smile, attachments: [smile, frown, wink]}
skins:
  angry: {face: frown}
animations:
  wave:
    duration: 1
    bones:
      arm:
        rotate: [[0, 0], [1, 90]]
        translate: [[0, 0, 0], [1, 10, 20]]
        scale: [[0, 1, 1], [1, 2, 3]]
    events:
      - {time: 0.5, name: star, int: 2}
  blink:
    slots:
      face: [[0, wink], [0.25, ~], [0.5, smile]]
  pop:
    duration: 0.5
    events:
      - {time: 0.25, name: pop}
)";

// The handlers capture this, so a Fixture must stay where it was constructed; a copy or move would
// leave them writing to the old log. Entries read animation:event:int or animation:complete.
struct Fixture {
  World world;
  SkeletonPlayer* player;
  std::vector<std::string> log;
  Fixture() {
    auto& o = world.CreateObject(std::make_unique<UI::RectTransform>(), "stars", nullptr);
    player = &o.AddComponent<SkeletonPlayer>();
    player->SetData(SkeletonData::FromYaml(starSkeleton, "stars.yaml"));
    player->onEvent = [this](const TrackEntry& e, const SkeletonEventData& ev) {
      log.push_back(fmt::format("{}:{}:{}", e.name(), ev.name, ev.intValue));
    };
    player->onComplete = [this](const TrackEntry& e) { log.push_back(e.name() + ":complete"); };
  }
};

// Each listed attachment gets its own object, and the slot shows one by making it active and
// leaving the others inactive.
TEST(Skeleton, BuildsBonesAsLayoutRectanglesInTheSetupPose) {
  Fixture f;
  UI::RectTransform* arm = f.player->Bone("arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->parent(), f.player->Bone("root"));
  EXPECT_EQ(arm->anchoredPosition(), glm::vec2(40, 0));
  EXPECT_NEAR(arm->localEulerAngles().z, 10.0f, 1e-3f);
  EXPECT_EQ(f.player->CurrentAttachment("face"), "smile");
  EXPECT_TRUE(f.player->Attachment("face", "smile")->activeSelf());
  EXPECT_FALSE(f.player->Attachment("face", "frown")->activeSelf());
}

// Half-way through wave, the timelines give a turn of 45, a move of (5, 10) and a scale of (1.5,
// 2). Turn and move are added to the set-up pose: 10 + 45 = 55 degrees and x = 40 + 5 = 45.
TEST(Skeleton, TimelinesMoveBonesRelativeToTheSetupPose) {
  Fixture f;
  f.player->SetAnimation(0, "wave", false);
  f.player->Step(0.5f);
  UI::RectTransform* arm = f.player->Bone("arm");
  EXPECT_NEAR(arm->localEulerAngles().z, 10.0f + 45.0f, 1e-3f);
  EXPECT_NEAR(arm->anchoredPosition().x, 45.0f, 1e-4f);
  EXPECT_NEAR(arm->anchoredPosition().y, 10.0f, 1e-4f);
  EXPECT_NEAR(arm->localScale().y, 2.0f, 1e-4f);
  // stopping holds the pose; resetting goes back to the set-up pose
  f.player->ClearTracks();
  f.player->Step(0.5f);
  EXPECT_NEAR(arm->localEulerAngles().z, 55.0f, 1e-3f);
  f.player->SetToSetupPose();
  EXPECT_NEAR(arm->localEulerAngles().z, 10.0f, 1e-3f);
  EXPECT_EQ(arm->anchoredPosition(), glm::vec2(40, 0));
}

// The step to 1.6 s crosses the loop end at 1.0 and the event at 1.5, and the handlers run in that
// order, so a long step reports things as they would have happened in time.
TEST(Skeleton, EventsFireAtTheirKeyTimesOnEveryLoop) {
  Fixture f;
  f.player->SetAnimation(0, "wave", true);
  f.player->Step(0.4f);
  EXPECT_TRUE(f.log.empty());
  f.player->Step(0.2f);
  EXPECT_EQ(f.log, (std::vector<std::string>{"wave:star:2"}));
  f.player->Step(1.0f);  // 1.6 s: loop end, then the event again
  EXPECT_EQ(f.log, (std::vector<std::string>{"wave:star:2", "wave:complete", "wave:star:2"}));
}

// The second step reaches 0.6 s, which is 0.1 s beyond the end of pop. The queued entry receives
// that remainder, so a chain of animations does not drift with the step size.
TEST(Skeleton, QueuedAnimationsStartWhenTheCurrentOneEnds) {
  Fixture f;
  f.player->SetAnimation(0, "pop", false);
  f.player->AddAnimation(0, "wave", false);
  f.player->Step(0.3f);
  EXPECT_EQ(f.player->GetCurrent(0)->name(), "pop");
  f.player->Step(0.3f);  // pop ends at 0.5: wave has played 0.1
  ASSERT_EQ(f.player->GetCurrent(0)->name(), "wave");
  EXPECT_NEAR(f.player->GetCurrent(0)->trackTime, 0.1f, 1e-4f);
  EXPECT_EQ(f.log, (std::vector<std::string>{"pop:pop:0", "pop:complete"}));
  // queued after a looping entry: at the end of the loop it was queued in
  f.player->SetAnimation(0, "wave", true);
  f.player->Step(1.25f);
  // Queued at 1.25 s, during the second loop, pop is due at 2.0 + 0.1 = 2.1 s. Wave is therefore
  // still current at 2.05 s, and at 2.15 s pop has already played 0.05 s.
  f.player->AddAnimation(0, "pop", false, 0.1f);
  f.player->Step(0.8f);  // 2.05: the loop ends at 2.0, plus 0.1 delay
  EXPECT_EQ(f.player->GetCurrent(0)->name(), "wave");
  f.player->Step(0.1f);
  EXPECT_EQ(f.player->GetCurrent(0)->name(), "pop");
  EXPECT_NEAR(f.player->GetCurrent(0)->trackTime, 0.05f, 1e-4f);
}

TEST(Skeleton, SetAnimationReplacesTheQueueAndHandlersMayRestart) {
  Fixture f;
  f.player->SetAnimation(0, "pop", false);
  f.player->AddAnimation(0, "wave", false);
  f.player->SetAnimation(0, "pop", false);
  // This handler runs inside Step and replaces the entry that is completing. The name is logged
  // before SetAnimation is called, while the entry passed in is still the current one.
  f.player->onComplete = [&](const TrackEntry& e) {
    f.log.push_back(e.name() + ":complete");
    f.player->SetAnimation(0, "pop", false);  // restart from the completion handler
  };
  f.player->Step(0.6f);
  EXPECT_EQ(f.player->GetCurrent(0)->name(), "pop");
  // Pop ends at 0.5 s of a 0.6 s step, but an entry set by the handler starts at 0 and does not
  // take over the remaining 0.1 s. A queued entry does take it over.
  EXPECT_FLOAT_EQ(f.player->GetCurrent(0)->trackTime, 0.0f);
  EXPECT_EQ(f.player->Entries().size(), 1u);
}

// At 0.3 s the ~ key at 0.25 applies and the slot is empty. Setting a skin changes the attachment
// without a step, and an unknown skin returns false and keeps the present one.
TEST(Skeleton, AttachmentTimelinesSkinsAndLaterTracksOverride) {
  Fixture f;
  f.player->SetAnimation(0, "blink", false);
  f.player->Step(0.1f);
  EXPECT_EQ(f.player->CurrentAttachment("face"), "wink");
  EXPECT_TRUE(f.player->Attachment("face", "wink")->activeSelf());
  f.player->Step(0.2f);
  EXPECT_EQ(f.player->CurrentAttachment("face"), "");
  EXPECT_FALSE(f.player->Attachment("face", "smile")->activeSelf());
  f.player->ClearTracks();
  EXPECT_TRUE(f.player->SetSkin("angry"));
  EXPECT_EQ(f.player->CurrentAttachment("face"), "frown");
  EXPECT_FALSE(f.player->SetSkin("missing"));
  EXPECT_EQ(f.player->skin(), "angry");
  // track 1 keys the arm too and wins over track 0
  f.player->SetAnimation(0, "wave", true);
  f.player->SetAnimation(1, "blink", false);
  f.player->Step(0.5f);
  EXPECT_EQ(f.player->CurrentAttachment("face"), "smile");
  // The animation on track 1 has timelines for the face slot and none for bones, so the arm keeps
  // the angle from track 0, 10 + 45.
  EXPECT_NEAR(f.player->Bone("arm")->localEulerAngles().z, 55.0f, 1e-3f);
}

// The scale is set on the entry and not on the world, whose time goes on running through the first
// 60 frames. Back at 1, 30 frames give 0.5 s, with nothing caught up from the pause.
TEST(Skeleton, TimeScaleZeroPausesAndGameTimeDrivesIt) {
  Fixture f;
  f.player->SetAnimation(0, "wave", true);
  for (TrackEntry* e : f.player->Entries()) e->timeScale = 0.0f;
  for (int i = 0; i < 60; ++i) f.world.Frame();
  EXPECT_FLOAT_EQ(f.player->GetCurrent(0)->trackTime, 0.0f);
  for (TrackEntry* e : f.player->Entries()) e->timeScale = 1.0f;
  for (int i = 0; i < 30; ++i) f.world.Frame();
  EXPECT_NEAR(f.player->GetCurrent(0)->trackTime, 0.5f, 1e-3f);
  EXPECT_EQ(f.log, (std::vector<std::string>{"wave:star:2"}));
}

// An unknown animation name gives null, while bad data throws. A bone's parent has to be listed
// before it, so the order of bones in the file matters.
TEST(Skeleton, UnknownNamesAreRejectedClearly) {
  Fixture f;
  EXPECT_EQ(f.player->SetAnimation(0, "dance", false), nullptr);
  struct Case { const char* text; const char* expect; };
  const Case cases[] = {
      {"bones:\n  - {name: a, parent: b}\n", "x.yaml:2: parent: no earlier bone 'b'"},
      {"bones: [{name: a}]\nslots:\n  - {name: s, bone: q}\n", "x.yaml:3: bone: no bone 'q'"},
      {"bones: [{name: a}]\nslots: [{name: s, bone: a}]\nskins:\n  red: {s: hat}\n", "slot 's' has no attachment 'hat'"},
      {"bones: [{name: a}]\nanimations:\n  go:\n    bones:\n      a:\n        spin: [[0, 1]]\n", "x.yaml:6: spin: unknown timeline"},
      {"slots: []\n", "bones: a skeleton needs at least one bone"},
  };
  for (const auto& c : cases) {
    try {
      SkeletonData::FromYaml(c.text, "x.yaml");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace Engine::Animation
