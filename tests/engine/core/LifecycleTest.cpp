/*
 * Runs small worlds frame by frame and checks which callbacks come, how often and in what order.
 * Most lifecycle tests attach a Recorder through AddRecorder, step the world with Frame and
 * compare the shared journal with the exact expected sequence. Clearing the journal between steps
 * limits a comparison to what happened since. The remaining tests count steps of time and
 * routines, or look up a reflected method by name to deliver a message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

using Journal = std::vector<std::string>;

// Writes every callback it receives into a shared journal as "<tag>.<Callback>".
class Recorder : public Engine::Behaviour {
 public:
  // While this is null callbacks are dropped, which lets the routine test use a Recorder as a mere
  // owner.
  Journal* journal = nullptr;
  std::string tag;
  // Runs inside Update, after the call is noted, so whatever it causes appears later in the
  // journal than this object's own Update.
  std::function<void(Recorder&)> onUpdate;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(tag + "." + what);
  }
};

// Attaches a Recorder whose journal and tag are in place before its first callback. The journal is
// kept by pointer and must outlive the component. On an active object Awake and OnEnable have
// already been noted when this returns; on an inactive one nothing has.
Recorder& AddRecorder(Engine::Object& o, Journal& j, std::string tag) {
  Engine::World& w = o.world();
  w.BeginConstruction();  // so the journal is set before Awake
  auto& r = o.AddComponent<Recorder>();
  r.journal = &j;
  r.tag = std::move(tag);
  w.EndConstruction();
  return r;
}

TEST(Lifecycle, CreationRunsAwakeAndOnEnableAtOnceThenStartBeforeFirstUpdate) {
  Journal j;  // outlives the world, whose teardown still reports
  Engine::World world;
  world.time().fixedDeltaTime = 1.0f;  // keep fixed steps out of this journal
  AddRecorder(world.CreateObject("a"), j, "a");
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
  world.Frame();
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectDefersAwakeUntilFirstActivation) {
  Journal j;  // outlives the world, whose teardown still reports
  Engine::World world;
  auto& o = world.CreateObject("a");
  // Deactivated before the component is added, so closing the construction scope finds an inactive
  // object and Awake stays pending.
  o.SetActive(false);
  AddRecorder(o, j, "a");
  world.Frame();
  EXPECT_TRUE(j.empty());
  o.SetActive(true);
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
  // A second round of activation repeats OnEnable but not Awake, which runs once in a component's
  // life.
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST(Lifecycle, ChildOfInactiveParentFollowsParentActivation) {
  Journal j;  // outlives the world, whose teardown still reports
  Engine::World world;
  auto& parent = world.CreateObject("p");
  auto& child = world.CreateObject("c", &parent.transform());
  AddRecorder(child, j, "c");
  parent.SetActive(false);
  // Only the parent was switched off. The child keeps its own flag, and that is why it comes back
  // by itself when the parent is activated again.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(j.back(), "c.OnDisable");
  parent.SetActive(true);
  EXPECT_EQ(j.back(), "c.OnEnable");
}

TEST(Lifecycle, ObjectsMadeDuringUpdateAreFirstUpdatedNextFrame) {
  Journal j;  // outlives the world, whose teardown still reports
  Engine::World world;
  world.time().fixedDeltaTime = 1.0f;
  auto& spawner = AddRecorder(world.CreateObject("s"), j, "s");
  bool spawned = false;
  // The flag limits this to one spawn; without it the second frame would add another object and
  // more journal entries.
  spawner.onUpdate = [&](Recorder& self) {
    if (spawned) return;
    spawned = true;
    AddRecorder(self.world().CreateObject("n"), j, "n");
  };
  world.Frame();
  // Awake and OnEnable of the new object run within the spawner's Update. Its Start and updates
  // wait, and it is left out of this frame's LateUpdate as well.
  EXPECT_EQ(j, (Journal{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "n.Awake", "n.OnEnable", "s.LateUpdate"}));
  j.clear();
  world.Frame();
  // Pending Starts run ahead of the whole Update pass, so n.Start comes even before s.Update.
  EXPECT_EQ(j, (Journal{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  Journal j;  // outlives the world, whose teardown still reports
  Engine::World world;
  world.time().fixedDeltaTime = 1.0f;
  // Created before the victim, so its Update comes first and marks the victim before the victim's
  // turn.
  auto& killer = AddRecorder(world.CreateObject("k"), j, "k");
  auto& victimObject = world.CreateObject("v");
  AddRecorder(victimObject, j, "v");
  world.Frame();
  j.clear();
  // Holds a reference to the victim, which is gone once the frame ends. Another frame with this
  // callback in place would use a dead object.
  killer.onUpdate = [&](Recorder& self) { self.world().Destroy(victimObject); };
  world.Frame();
  // The victim is marked (no more Update) and goes after LateUpdate.
  EXPECT_EQ(j, (Journal{"k.Update", "k.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
  EXPECT_EQ(world.Find("v"), nullptr);
}

TEST(Lifecycle, DestroyingAParentTakesItsChildrenOnce) {
  Journal j;  // outlives the world, whose teardown still reports
  Engine::World world;
  auto& parent = world.CreateObject("p");
  auto& child = world.CreateObject("c", &parent.transform());
  AddRecorder(parent, j, "p");
  AddRecorder(child, j, "c");
  // Copied now because the child reference is no longer valid after the frame that destroys it;
  // the id can still be looked up.
  const auto childId = child.GetInstanceId();
  j.clear();
  // The child is marked twice, once by itself and once as part of its parent. The journal shows
  // that this still yields a single OnDisable and OnDestroy.
  world.Destroy(child);
  world.Destroy(parent);
  world.Frame();
  // Marked objects are neither started nor updated; each goes exactly once.
  EXPECT_EQ(j, (Journal{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_EQ(world.FindObjectById(childId), nullptr);
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Lifecycle, DisabledBehaviourIsNotStartedOrUpdated) {
  Journal j;  // outlives the world, whose teardown still reports
  Engine::World world;
  world.time().fixedDeltaTime = 1.0f;
  auto& r = AddRecorder(world.CreateObject("a"), j, "a");
  // Awake and OnEnable have already run, so disabling reports OnDisable at once. Start has not run
  // yet and stays pending until a frame finds the component enabled.
  r.SetEnabled(false);
  world.Frame();
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  r.SetEnabled(true);
  world.Frame();
  EXPECT_EQ(j.back(), "a.LateUpdate");
  // The last frame adds Start, Update and LateUpdate in that order, which puts Start third from
  // the end.
  EXPECT_EQ(j[j.size() - 3], "a.Start");
}

TEST(Lifecycle, ConstructionScopeDelaysAwakeUntilFieldsAreSet) {
  Journal j;  // outlives the world, whose teardown still reports
  Engine::World world;
  world.BeginConstruction();
  auto& o = world.CreateObject("a");
  auto& r = o.AddComponent<Recorder>();
  EXPECT_TRUE(j.empty());
  r.journal = &j;
  r.tag = "a";
  world.EndConstruction();
  // The journal was null while the component was being added, so an Awake that ran too early would
  // have been dropped and would be absent here.
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
}

TEST(Lifecycle, FixedUpdateRunsOncePerFixedStepOfScaledTime) {
  Journal j;  // outlives the world, whose teardown still reports
  Engine::World world;
  AddRecorder(world.CreateObject("a"), j, "a");
  world.Frame();  // start
  // Reads the journal by reference, so each call counts what was noted since the last clear.
  auto fixedCount = [&] { return std::count(j.begin(), j.end(), "a.FixedUpdate"); };
  j.clear();
  // 0.02 s steps, 1/60 s frames: 60 frames are one second, 50 steps.
  for (int i = 0; i < 60; ++i) world.Frame();
  EXPECT_EQ(fixedCount(), 50);
  j.clear();
  // At half speed 60 frames advance scaled time by 0.5 s, and 0.5 / 0.02 = 25 steps. At scale 0
  // time stands still and no step falls due.
  world.time().timeScale = 0.5f;
  for (int i = 0; i < 60; ++i) world.Frame();
  EXPECT_EQ(fixedCount(), 25);
  j.clear();
  world.time().timeScale = 0.0f;
  for (int i = 0; i < 10; ++i) world.Frame();
  EXPECT_EQ(fixedCount(), 0);
}

TEST(Time, DeltaTimeScalesAndIsClamped) {
  Engine::World world;
  world.time().timeScale = 2.0f;
  world.Frame(0.1f);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.1f);
  EXPECT_FLOAT_EQ(world.time().deltaTime, 0.2f);
  // The clamp applies to the real frame time before scaling: 5 s becomes the maximum of 1/3 s,
  // which scale 2 turns into 2/3 s. Together with the 0.2 s of the first frame that is the total
  // checked below.
  world.Frame(5.0f);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, Engine::Time::maximumDeltaTime);
  EXPECT_EQ(world.time().frameCount, 2);
  EXPECT_NEAR(world.time().time, 0.2f + 2.0f / 3.0f, 1e-5f);
}

TEST(Routines, FirstStepRunsAtOnceThenOnePerFrameAndOwnerDestructionStops) {
  Engine::World world;
  auto& o = world.CreateObject("owner");
  auto& owner = o.AddComponent<Recorder>();
  int steps = 0;
  // A routine returns true to be called again and false to finish. The first call happens inside
  // StartRoutine, so two frames later the count is 3.
  world.StartRoutine(&owner, [&] { return ++steps < 100; });
  EXPECT_EQ(steps, 1);
  world.Frame();
  world.Frame();
  EXPECT_EQ(steps, 3);
  // The limit of 100 is far off, so only the owner's destruction can end the routine here.
  world.Destroy(o);
  world.Frame();  // marked: the routine no longer steps
  world.Frame();
  EXPECT_EQ(steps, 3);
}

TEST(Routines, FinishAndStop) {
  Engine::World world;
  int a = 0, b = 0;
  // A null owner ties the routine to no component. This one makes its first call here and its
  // third in the second frame, where it returns false; the other three frames leave the count
  // alone.
  const auto ra = world.StartRoutine(nullptr, [&] { return ++a < 3; });
  const auto rb = world.StartRoutine(nullptr, [&] { ++b; return true; });
  for (int i = 0; i < 5; ++i) world.Frame();
  EXPECT_EQ(a, 3);
  EXPECT_FALSE(world.IsRoutineRunning(ra));
  world.StopRoutine(rb);
  world.Frame();
  // One call at the start plus one in each of five frames makes 6; the frame after StopRoutine
  // adds none.
  EXPECT_EQ(b, 6);
}

// Receives messages by method name. OnShare can be found that way because Reflect registers it
// under that string; the C++ declaration alone would not be enough.
class MessageTarget : public Engine::Behaviour {
  KESTRO_REFLECTED(MessageTarget)
 public:
  std::vector<std::string> received;
  void OnShare(const std::string& text) { received.push_back(text); }
};
KESTRO_TYPE(MessageTarget, "Tests.MessageTarget", Engine::Behaviour)
void MessageTarget::Reflect(Engine::TypeBuilder<MessageTarget>& t) { t.method("OnShare", &MessageTarget::OnShare); }

TEST(Messages, DeliveredByObjectNameAndMethodName) {
  Engine::World world;
  auto& target = world.CreateObject("events").AddComponent<MessageTarget>();
  EXPECT_TRUE(world.SendMessage("events", "OnShare", "Succeed"));
  EXPECT_EQ(target.received, std::vector<std::string>{"Succeed"});
  // An existing object without the method and a missing object both return false. The missing
  // method also leaves its name in the world's log.
  EXPECT_FALSE(world.SendMessage("events", "OnMissing", "x"));
  EXPECT_FALSE(world.SendMessage("nobody", "OnShare", "x"));
  EXPECT_TRUE(world.log().Contains("OnMissing"));
}

}  // namespace
