// Cyclers: the authored loop of moves, turns or scalings of an element's part. Points are reached
// in order and the loop repeats; a start delay holds the first move back; the authored callbacks
// run at each point; block data replaces points and delays but keeps the callbacks; and a cycler
// always starts from the pose it remembered when it was made, also when its element is reused.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/generation/cyclers/Cyclers.h"
#include "game/generation/elements/Tribune.h"
#include "tests/game/generation/TrackFixture.h"

namespace Kestro::Application::Generation {

// A receiver for authored callbacks.
class CallbackCounter : public Engine::Behaviour {
  KESTRO_REFLECTED(CallbackCounter)
 public:
  void Count() { ++count; }
  int count = 0;
};
// Registration makes Count reachable by its text name. The points below hold only the string
// "Count", so both the type and the method must be registered for the call to find its target.
KESTRO_TYPE(CallbackCounter, "Kestro.Testing.CallbackCounter", Engine::Behaviour)
void CallbackCounter::Reflect(Engine::TypeBuilder<CallbackCounter>& t) { t.method("Count", &CallbackCounter::Count); }

namespace {

using Testing::TrackGame;

CyclerPoint Point(glm::vec3 v, float time, bool additive = false) {
  CyclerPoint p;
  p.vector = v;
  p.time = time;
  p.isAdditive = additive;
  return p;
}

// An object holding a cycler of kind C with the given points, made inactive and then woken.
template <class C>
C& MakeCycler(Engine::World& world, std::vector<CyclerPoint> points, float startDelay = 0.0f,
              glm::vec3 start = glm::vec3(0.0f)) {
  // Asleep before the component is added, so points and delay are in place when the last SetActive
  // starts the cycler. Woken earlier, it would find no points and throw.
  Engine::Object& o = world.CreateObject("part");
  o.SetActive(false);
  // Set before the component exists, so this is the only pose the cycler can remember as its
  // start.
  o.transform().SetLocalPosition(start);
  C& c = o.AddComponent<C>();
  c.points = std::move(points);
  c.startDelay = startDelay;
  o.SetActive(true);
  return c;
}

// Runs the nearest whole number of frames at 60 a second: 0.52 s is 31.2, so 31 frames. The added
// half rounds, because the cast alone would drop a frame whenever a product fell just under a
// whole number.
void Seconds(TrackGame& game, float s) { game.Frames(static_cast<int>(s * 60.0f + 0.5f)); }

TEST(Cycler, ReachesItsPointsInOrderAndLoops) {
  TrackGame game;
  auto& c = MakeCycler<PositionCycler>(game.world(), {Point({0, 2, 0}, 0.5f), Point({0, 0, 0}, 0.5f)});
  // 31 frames are about 0.517 s, one frame past the first point. The next two waits add 30 frames
  // each and so stop one frame past the following points. At constant speed one frame is 4 / 60,
  // about 0.07, within the tolerance of 0.1.
  Seconds(game, 0.52f);
  EXPECT_NEAR(c.transform().localPosition().y, 2.0f, 0.1f);
  Seconds(game, 0.5f);
  EXPECT_NEAR(c.transform().localPosition().y, 0.0f, 0.1f);
  Seconds(game, 0.5f);
  EXPECT_NEAR(c.transform().localPosition().y, 2.0f, 0.1f) << "round again";
}

struct KindCase {
  const char* name;
  int kind;  // 0 position, 1 rotation, 2 scale
  bool additive;
  glm::vec3 vector;
  // Read in the unit of the kind, so one vector serves all three properties.
  glm::vec3 expected;  // position, Euler angles or scale after the first point
};

class CyclerKinds : public testing::TestWithParam<KindCase> {};

TEST_P(CyclerKinds, EachKindMovesItsOwnPropertyByOrToTheVector) {
  const KindCase& k = GetParam();
  TrackGame game;
  // The second point holds still: by nothing, or to where the first went.
  const std::vector<CyclerPoint> points{Point(k.vector, 0.5f, k.additive),
                                        Point(k.additive ? glm::vec3(0.0f) : k.vector, 5.0f, k.additive)};
  Cycler* c = nullptr;
  const glm::vec3 start(1.0f, 0.0f, 0.0f);
  // The position cases start at x = 1 to tell the two modes apart: PositionTo ends at x = 0, while
  // PositionBy keeps x = 1 and only adds to y.
  if (k.kind == 0) c = &MakeCycler<PositionCycler>(game.world(), points, 0.0f, start);
  if (k.kind == 1) c = &MakeCycler<RotationCycler>(game.world(), points);
  if (k.kind == 2) c = &MakeCycler<ScaleCycler>(game.world(), points);
  // 33 frames, three past the first point. The second point lasts 5 s and holds still, so the
  // value read here no longer depends on the exact frame.
  Seconds(game, 0.55f);
  const Engine::Transform& t = c->transform();
  const glm::vec3 got = k.kind == 0 ? t.localPosition() : k.kind == 1 ? t.localEulerAngles() : t.localScale();
  EXPECT_NEAR(got.x, k.expected.x, 0.15f);
  EXPECT_NEAR(got.y, k.expected.y, 0.15f);
  EXPECT_NEAR(got.z, k.expected.z, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CyclerKinds,
    testing::Values(KindCase{"PositionTo", 0, false, {0, 3, 0}, {0, 3, 0}},
                    KindCase{"PositionBy", 0, true, {0, 3, 0}, {1, 3, 0}},
                    KindCase{"RotationTo", 1, false, {0, 90, 0}, {0, 90, 0}},
                    KindCase{"RotationBy", 1, true, {0, 0, 45}, {0, 0, 45}},
                    KindCase{"ScaleTo", 2, false, {2, 2, 2}, {2, 2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cycler, AStartDelayHoldsTheFirstMoveBack) {
  TrackGame game;
  auto& c = MakeCycler<PositionCycler>(game.world(), {Point({0, 2, 0}, 0.25f), Point({0, 0, 0}, 0.25f)}, 1.0f);
  // 54 frames, still inside the 1 s delay. The comparison is exact because nothing may have moved
  // yet.
  Seconds(game, 0.9f);
  EXPECT_FLOAT_EQ(c.transform().localPosition().y, 0.0f);
  // 1.3 s in all: the delay ends at 1.0 and the top is reached at 1.25, so the part has only just
  // turned back and is still above half height.
  Seconds(game, 0.4f);
  EXPECT_GT(c.transform().localPosition().y, 1.0f);
}

TEST(Cycler, WithoutPointsItRefusesToStart) {
  TrackGame game;
  Engine::Object& o = game.world().CreateObject("part");
  o.SetActive(false);
  o.AddComponent<PositionCycler>();
  try {
    // The check happens on waking, and the exception passes straight out of SetActive. Adding the
    // component to the sleeping object raises nothing.
    o.SetActive(true);
    FAIL() << "started";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "No points found!");
  }
}

TEST(Cycler, RunsTheAuthoredCallbacksAtEachPoint) {
  TrackGame game;
  Engine::Object& receiver = game.world().CreateObject("receiver");
  auto& counter = receiver.AddComponent<CallbackCounter>();
  std::vector<CyclerPoint> points{Point({0, 1, 0}, 0.25f), Point({0, 0, 0}, 0.25f)};
  // Only the first point carries the callback, so the counter counts loops, not points.
  points[0].onComplete.push_back({&receiver, "", "Count", ""});
  MakeCycler<PositionCycler>(game.world(), points);
  Seconds(game, 0.3f);
  EXPECT_EQ(counter.count, 1);
  // 1.3 s in all with loops of 0.5 s: the first point is reached at 0.25, 0.75 and 1.25, which
  // makes three calls.
  Seconds(game, 1.0f);
  EXPECT_EQ(counter.count, 3) << "once a loop, at its own point";
}

TEST(Cycler, BlockDataTakesPointsAndDelaysButKeepsTheCallbacks) {
  TrackGame game;
  Engine::Object& receiver = game.world().CreateObject("receiver");
  auto& counter = receiver.AddComponent<CallbackCounter>();
  // Authored times of 5 s are far too slow for the checks below, so they hold only if the new data
  // has really taken over.
  std::vector<CyclerPoint> points{Point({0, 1, 0}, 5.0f), Point({0, 0, 0}, 5.0f)};
  points[1].onComplete.push_back({&receiver, "", "Count", ""});
  auto& c = MakeCycler<PositionCycler>(game.world(), points);
  CyclerData data;
  data.points = {Point({0, 4, 0}, 0.25f), Point({0, 0, 0}, 0.25f)};
  data.delayBetweenCycles = 0.5f;
  // Given to a cycler that is already awake. The points are matched by index: index 1 takes its
  // new vector and time but keeps the callback authored on it.
  c.SetCyclerSettings(data);
  EXPECT_EQ(c.points[1].onComplete.size(), 1u);
  EXPECT_FLOAT_EQ(c.delayBetweenCycles, 0.5f);
  Seconds(game, 0.27f);
  EXPECT_NEAR(c.transform().localPosition().y, 4.0f, 0.2f);
  // 31 frames in all, about 0.517 s, just past the second new point at 0.5, where the kept
  // callback runs.
  Seconds(game, 0.25f);
  EXPECT_EQ(counter.count, 1);
}

TEST(Cycler, BlockDataWithAnotherPointCountIsRefused) {
  TrackGame game;
  auto& c = MakeCycler<PositionCycler>(game.world(), {Point({0, 1, 0}, 1.0f), Point({0, 0, 0}, 1.0f)});
  CyclerData data;
  data.name = "Blade";
  // One point against two authored ones. The callbacks stay with their index, so a different count
  // is an error, and the message gives both numbers.
  data.points = {Point({0, 4, 0}, 0.25f)};
  try {
    c.SetCyclerSettings(data);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("gives 1 points, the element's template has 2"), std::string::npos) << e.what();
  }
}

TEST(Cycler, AReusedCyclerRestartsFromItsRememberedPose) {
  TrackGame game;
  Tribune& first = Kestro::Managers::PoolsManager::CreateElement<Tribune>();
  auto* flag = first.object().GetComponentInChildren<RotationCycler>(true);
  ASSERT_NE(flag, nullptr);
  const glm::quat pose = flag->defaultRotation;
  game.Frames(20);
  EXPECT_GT(glm::abs(flag->transform().localEulerAngles().z - 0.0f), 1.0f) << "it waves";
  first.Destroy();
  Tribune& again = Kestro::Managers::PoolsManager::CreateElement<Tribune>();
  // Checked before flag is used again: the pointer was taken from the first stand and describes
  // the second one only if both are the same object.
  ASSERT_EQ(&again, &first) << "the pool hands the same stand out again";
  // Read before another frame runs, so the pose must be restored when the stand is handed out, not
  // by later movement.
  const glm::quat now = flag->transform().localRotation();
  // A quaternion and its negative are the same rotation, hence the absolute value; 1 means equal.
  EXPECT_NEAR(glm::abs(glm::dot(now, pose)), 1.0f, 1e-5f) << "back at the remembered pose, not where it stopped";
  again.Destroy();
}

TEST(Cycler, DataReachesTheCyclersByObjectNameWithoutTheCloneMark) {
  // A copy and its plain original give the same name, so one entry in the data fits both.
  EXPECT_EQ(Cycler::ObjectName("Flag(Clone)"), "Flag");
  EXPECT_EQ(Cycler::ObjectName("Flag"), "Flag");
  EXPECT_EQ(Cycler::ObjectName("(Clone)"), "");
}

}  // namespace
}  // namespace Kestro::Application::Generation
