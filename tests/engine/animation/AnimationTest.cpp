/*
 * Checks the animation path from YAML text to a changed object: curves give values, clips sample
 * them onto an object tree by path, and an Animator moves between states and blends their clips.
 * Most Animator tests call Step with chosen times, so the expected numbers can be worked out by
 * hand, while the event test runs whole world frames. The helper clips hold scale.x constant,
 * which lets a test read the blend weight straight off the object's scale. Further tests cover
 * rotation blending, the text of loading errors and finding controllers and clips by name in a
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/animation/AnimationAssets.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine::Animation {
namespace {

// Receives animation events by name.
class EventSink : public Behaviour {
  KESTRO_REFLECTED(EventSink)

 public:
  // Calls in the order they arrive, with the argument appended, so one comparison checks order,
  // count and parameter.
  std::vector<std::string> calls;
  void OnShown() { calls.push_back("OnShown"); }
  void OnCount(int n) { calls.push_back("OnCount:" + std::to_string(n)); }
};

KESTRO_TYPE(EventSink, "Tests.Animation.EventSink", Behaviour)
void EventSink::Reflect(TypeBuilder<EventSink>& t) {
  // An event holds its function as a string, so a method has to be registered here under that same
  // string before an event can reach it.
  t.method("OnShown", &EventSink::OnShown).method("OnCount", &EventSink::OnCount);
}

// The first segment rises from 0 to 10. Smooth at 0.25 follows 3t² - 2t³ = 0.1875 - 0.03125 =
// 0.15625, times 10. Step keeps the earlier key until the next key's exact time, so 0.99 still
// gives 0 and 1.0 gives 10. Times before the first key or after the last one hold the end values.
TEST(Curve, InterpolatesLinearlyStepsAndSmooths) {
  Curve c;
  c.keys = {{0, 0}, {1, 10}, {2, 10}};
  struct Case { Interpolation mode; float t, expect; };
  const Case cases[] = {{Interpolation::Linear, 0.25f, 2.5f}, {Interpolation::Step, 0.99f, 0.0f},
                        {Interpolation::Step, 1.0f, 10.0f},   {Interpolation::Smooth, 0.25f, 10 * 0.15625f},
                        {Interpolation::Smooth, 0.5f, 5.0f},  {Interpolation::Linear, -1.0f, 0.0f},
                        {Interpolation::Linear, 5.0f, 10.0f}};
  for (const auto& k : cases) {
    c.interpolation = k.mode;
    EXPECT_NEAR(c.Evaluate(k.t), k.expect, 1e-4f) << static_cast<int>(k.mode) << " at " << k.t;
  }
}

// The clip gives no length, and the sampling test expects 0.5, the time of its latest key. The
// color.a curve has no path and so applies to the object being sampled, while the other paths name
// children below it.
const char* popupClip = R"(
name: popup.show
loop: false
curves:
  - path: panel
    property: scale.x
    keys: [[0, 0], [0.5, 1]]
  - path: panel
    property: position.y
    interpolation: step
    keys: [[0, 0], [0.25, 100]]
  - property: color.a
    keys: [[0, 0], [0.5, 1]]
  - path: panel/badge
    property: active
    interpolation: step
    keys: [[0, 0], [0.4, 1]]
events:
  - {time: 0.5, function: OnShown}
)";

// The object tree matches the paths in popupClip: the root carries the Image for color.a, panel is
// its child and badge is a child of panel. The raw pointers refer to objects held by the world, so
// they are good for as long as this Scene lives.
struct Scene {
  World world;
  Object* root;
  UI::RectTransform* panel;
  Object* badge;
  Scene() {
    root = &world.CreateObject(std::make_unique<UI::RectTransform>(), "popup", nullptr);
    root->AddComponent<UI::Image>();
    // The cast holds because the object was created with a RectTransform as its transform on this
    // same line of construction.
    panel = static_cast<UI::RectTransform*>(
        &world.CreateObject(std::make_unique<UI::RectTransform>(), "panel", &root->transform()).transform());
    badge = &world.CreateObject(std::make_unique<UI::RectTransform>(), "badge", panel);
  }
};

// At 0.25 the linear curves are half-way, at 0.5. The position step curve has just reached its key
// and gives 100, but the badge key at 0.4 is still ahead, so the badge is inactive until the
// sample at 0.45.
TEST(AnimationClip, SamplesCurvesOnChildrenByPath) {
  const auto clip = AnimationClip::FromYaml(popupClip, "Clips/popup.show.yaml");
  EXPECT_EQ(clip.name, "popup.show");
  EXPECT_FLOAT_EQ(clip.length, 0.5f);
  Scene s;
  clip.SampleAndApply(*s.root, 0.25f);
  EXPECT_FLOAT_EQ(s.panel->localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(s.panel->anchoredPosition().y, 100.0f);  // layout rectangles move by anchored position
  EXPECT_FLOAT_EQ(s.root->GetComponent<UI::Image>()->color().a, 0.5f);
  EXPECT_FALSE(s.badge->activeSelf());
  clip.SampleAndApply(*s.root, 0.45f);
  EXPECT_TRUE(s.badge->activeSelf());
  clip.SampleAndApply(*s.root, 3.0f);  // held at the end
  EXPECT_FLOAT_EQ(s.panel->localScale().x, 1.0f);
}

// With a 1 s loop, the range from 0.2 to 2.7 contains the event at 0.5, 1.5 and 2.5. The start is
// excluded and the end included, so consecutive ranges neither repeat nor drop an event that falls
// on their shared edge.
TEST(AnimationClip, LoopedEventsAreFoundInEveryLoop) {
  AnimationClip clip;
  clip.length = 1.0f;
  clip.loop = true;
  clip.events = {{0.5f, "A", {}}};
  std::vector<const AnimationEvent*> out;
  clip.EventsBetween(0.2f, 2.7f, out);
  EXPECT_EQ(out.size(), 3u);
  out.clear();
  clip.EventsBetween(0.5f, 1.4f, out);  // (from, to]: the event at 0.5 already fired
  EXPECT_EQ(out.size(), 0u);
  EXPECT_NEAR(clip.LocalTime(2.25f), 0.25f, 1e-5f);
}

TEST(AnimationClip, BadDataNamesFileLineAndKey) {
  struct Case { const char* text; const char* expect; };
  const Case cases[] = {
      {"curves:\n  - property: wobble\n    keys: [[0, 1]]\n", "clip.yaml:2: property: unknown property 'wobble'"},
      {"loop: maybe\n", "clip.yaml:1: loop: wrong value type"},
      {"curves:\n  - property: scale.x\n    keys: [[1, 0], [0, 1]]\n", "clip.yaml:3: keys: keys out of time order"},
      {"colour: red\n", "clip.yaml:1: colour: unknown key"},
      {"curves:\n  - property: scale.x\n", "keys: missing"},
      {"events:\n  - {time: 1}\n", "clip.yaml:2: events: an event needs time and function"},
  };
  for (const auto& c : cases) {
    try {
      AnimationClip::FromYaml(c.text, "clip.yaml");
      // ADD_FAILURE does not leave the function, so the remaining rows still run after one is
      // wrongly accepted.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
    }
  }
}

// Two keys with the same value make the scale independent of the playback time. The empty path
// targets the animated object itself, and the second key sits at the clip's length.
std::shared_ptr<AnimationClip> ScaleClip(const std::string& name, float value, bool loop, float length = 1.0f) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
  clip->curves.push_back({"", Property::ScaleX, Curve{{{0, value}, {length, value}}, Interpolation::Linear}});
  return clip;
}

// Without fixedDuration, a duration is a fraction of the state being left: 0.5 of the 1 s Closed
// clip is 0.5 s. With fixedDuration it is in seconds. Fast reuses the closed clip at double speed,
// so it differs from Closed in its timing and not in its scale.
const char* doorController = R"(
parameters:
  - {name: open, type: bool}
  - {name: kick, type: trigger}
  - {name: speed, type: float, default: 0}
layers:
  - name: Base
    default: Closed
    states:
      - {name: Closed, clip: closed}
      - {name: Opened, clip: opened}
      - {name: Kicked, clip: kicked}
      - {name: Fast, clip: closed, speed: 2}
    transitions:
      - {from: Closed, to: Opened, duration: 0.5, conditions: [{parameter: open, mode: if}]}
      - {from: Opened, to: Closed, duration: 0.2, fixedDuration: true, conditions: [{parameter: open, mode: ifNot}]}
      - {from: any, to: Kicked, duration: 0, conditions: [{parameter: kick, mode: if}]}
      - {from: Kicked, to: Closed, duration: 0, hasExitTime: true, exitTime: 1}
      - {from: Closed, to: Fast, duration: 0, conditions: [{parameter: speed, mode: greater, threshold: 5}]}
)";

// The clips hold scales of 1, 3 and 5, so a scale between two of them shows how far a fade has
// got. Kicked lasts 0.5 s and does not loop, which gives its exit-time transition an end to wait
// for.
struct AnimatorScene {
  World world;
  Object* object;
  Animator* animator;
  std::map<std::string, std::shared_ptr<AnimationClip>> clips{
      {"closed", ScaleClip("closed", 1, true)}, {"opened", ScaleClip("opened", 3, true)},
      {"kicked", ScaleClip("kicked", 5, false, 0.5f)}};
  AnimatorScene() {
    object = &world.CreateObject("door");
    animator = &object->AddComponent<Animator>();
    animator->SetController(AnimatorController::FromYaml(doorController, "door.yaml", [&](const std::string& n) {
      auto it = clips.find(n);
      // A null result tells the loader that the name is unknown, which it reports as an error
      // naming the clip.
      return it == clips.end() ? nullptr : it->second;
    }));
  }
  float scale() const { return object->transform().localScale().x; }
};

// The step that starts the fade also advances it: 0.25 s of 0.5 s gives weight 0.5 and a scale of
// 1 + (3 - 1) * 0.5 = 2. The next 0.25 s completes the fade, and Opened becomes the current state.
TEST(Animator, ConditionsStartACrossFadeThatBlendsLinearly) {
  AnimatorScene s;
  s.animator->Step(0.1f);
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
  s.animator->SetBool("open", true);
  s.animator->Step(0.25f);  // fade of 0.5 x 1 s: halfway
  EXPECT_TRUE(s.animator->IsInTransition(0));
  EXPECT_EQ(s.animator->GetNextAnimatorStateInfo(0).name, "Opened");
  EXPECT_NEAR(s.scale(), 2.0f, 1e-4f);
  s.animator->Step(0.25f);
  EXPECT_FALSE(s.animator->IsInTransition(0));
  EXPECT_EQ(s.animator->GetCurrentAnimatorStateInfo(0).name, "Opened");
  EXPECT_NEAR(s.scale(), 3.0f, 1e-4f);
  // back with a fixed 0.2 s fade
  s.animator->SetBool("open", false);
  // The way back has a fixed 0.2 s fade, so 0.05 s is a quarter of it and the scale falls from 3
  // by a quarter of the difference of 2, to 2.5.
  s.animator->Step(0.05f);
  EXPECT_NEAR(s.scale(), 3.0f - 2.0f * 0.25f, 1e-4f);
}

// The transition from any state has zero duration, so Kicked is current after the first step.
// Taking the transition clears the trigger; if it stayed set, the same transition could be taken
// again.
TEST(Animator, TriggersAreUsedUpAndExitTimeWaitsForTheEnd) {
  AnimatorScene s;
  s.animator->SetTrigger("kick");
  s.animator->Step(0.1f);
  EXPECT_EQ(s.animator->GetCurrentAnimatorStateInfo(0).name, "Kicked");
  EXPECT_FALSE(s.animator->GetBool("kick"));
  s.animator->Step(0.3f);  // 0.4 of 0.5 s
  EXPECT_EQ(s.animator->GetCurrentAnimatorStateInfo(0).name, "Kicked");
  s.animator->Step(0.2f);  // past the end: the exit-time transition fires at the next step
  s.animator->Step(0.01f);
  EXPECT_EQ(s.animator->GetCurrentAnimatorStateInfo(0).name, "Closed");
  // float conditions and state speed
  s.animator->SetFloat("speed", 6);
  // A step of zero time lets the condition 6 > 5 take the transition without advancing playback.
  // The following 0.25 s at speed 2 then covers 0.5 of the 1 s clip.
  s.animator->Step(0.0f);
  s.animator->Step(0.25f);
  EXPECT_EQ(s.animator->GetCurrentAnimatorStateInfo(0).name, "Fast");
  EXPECT_NEAR(s.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
}

// Fading 0.1 s of 0.4 s gives weight 0.25 and a scale of 1.5. The second fade interrupts the
// first, and its 0.25 s step covers half of 0.5 s, so it is still running when Play is called.
TEST(Animator, CrossFadeAndPlayByName) {
  AnimatorScene s;
  s.animator->Step(0.5f);  // Closed at 0.5 of 1 s
  s.animator->CrossFadeInFixedTime("Opened", 0.4f);
  s.animator->Step(0.1f);
  EXPECT_NEAR(s.scale(), 1.0f + 2.0f * 0.25f, 1e-4f);
  s.animator->CrossFade("Kicked", 0.5f);  // half of the current (Closed, 1 s) state: 0.5 s
  s.animator->Step(0.25f);
  EXPECT_TRUE(s.animator->IsInTransition(0));
  // Play takes effect without a Step: it ends the running fade and starts Opened at the given
  // normalized time. The next call shows that an unknown name leaves this state in place.
  s.animator->Play("Opened", 0, 0.5f);
  EXPECT_FALSE(s.animator->IsInTransition(0));
  EXPECT_NEAR(s.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  s.animator->Play("Missing");  // warns, keeps playing
  EXPECT_EQ(s.animator->GetCurrentAnimatorStateInfo(0).name, "Opened");
}

// The upper layer is mixed over the lower result by its weight: 1 + (3 - 1) * 0.5 = 2. Weight 1
// replaces the lower value and weight 0 leaves it untouched. The layers have an empty default
// state name, and their single state plays.
TEST(Animator, UpperLayersBlendOverLowerOnesByWeight) {
  World world;
  auto& o = world.CreateObject("o");
  auto controller = std::make_shared<AnimatorController>();
  controller->layers.push_back({"Base", 1.0f, "", {{"One", ScaleClip("one", 1, true), 1.0f, {}}}, {}});
  controller->layers.push_back({"Over", 0.5f, "", {{"Three", ScaleClip("three", 3, true), 1.0f, {}}}, {}});
  auto& animator = o.AddComponent<Animator>();
  animator.SetController(controller);
  animator.Step(0.1f);
  EXPECT_NEAR(o.transform().localScale().x, 2.0f, 1e-4f);
  animator.SetLayerWeight(1, 1.0f);
  animator.Step(0.1f);
  EXPECT_NEAR(o.transform().localScale().x, 3.0f, 1e-4f);
  animator.SetLayerWeight(1, 0.0f);
  animator.Step(0.1f);
  EXPECT_NEAR(o.transform().localScale().x, 1.0f, 1e-4f);
}

// One second of frames passes the events at 0.5 and 0.75. With a time scale of zero, another 60
// frames add no calls, so events follow scaled time. The last 45 frames carry the clip into its
// second loop and past the 0.5 event again.
TEST(Animator, EventsCallMethodsByNameWithGameTime) {
  World world;
  auto& o = world.CreateObject("o");
  auto& sink = o.AddComponent<EventSink>();
  auto clip = ScaleClip("c", 1, true, 1.0f);
  // The third member is the argument passed to the method; an empty one suits OnShown, which takes
  // none.
  clip->events = {{0.5f, "OnShown", {}}, {0.75f, "OnCount", Value(std::int32_t{7})}};
  auto controller = std::make_shared<AnimatorController>();
  controller->layers.push_back({"Base", 1.0f, "", {{"Loop", clip, 1.0f, {}}}, {}});
  auto& animator = o.AddComponent<Animator>();
  animator.SetController(controller);
  for (int i = 0; i < 60; ++i) world.Frame();  // one second at 1/60
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"OnShown", "OnCount:7"}));
  world.time().timeScale = 0.0f;
  for (int i = 0; i < 60; ++i) world.Frame();
  EXPECT_EQ(sink.calls.size(), 2u);
  world.time().timeScale = 1.0f;
  for (int i = 0; i < 45; ++i) world.Frame();
  EXPECT_EQ(sink.calls.size(), 3u);
}

// The none finder makes a clip lookup fail, while the any finder supplies a clip for whatever name
// is asked, so those rows fail for the reason being tested. A state may leave out its clip, as the
// rows with just a name show.
TEST(AnimatorController, BadReferencesNameTheLine) {
  const auto none = [](const std::string&) { return std::shared_ptr<AnimationClip>(); };
  const auto any = [](const std::string& n) { return ScaleClip(n, 1, true); };
  struct Case { const char* text; bool clips; const char* expect; };
  const Case cases[] = {
      {"layers:\n  - states:\n      - {name: A, clip: nope}\n", false, "x.yaml:3: clip: no clip named 'nope'"},
      {"layers:\n  - states: [{name: A}]\n    transitions:\n      - {from: A, to: B}\n", true, "x.yaml:4: to: no state 'B'"},
      {"layers:\n  - states: [{name: A}]\n    transitions:\n      - {from: A, to: A, conditions: [{parameter: p, mode: if}]}\n",
       true, "parameter: no parameter 'p'"},
      {"parameters:\n  - {name: p, type: colour}\nlayers: []\n", true, "x.yaml:2: type: unknown value 'colour'"},
      {"layers:\n  - states:\n      - {name: A, speedParameter: fast}\n", true,
       "x.yaml:3: speedParameter: no parameter 'fast'"},
      {"parameters: [{name: on, type: bool}]\nlayers:\n  - states:\n      - {name: A, speedParameter: on}\n", true,
       "x.yaml:4: speedParameter: 'on' is not a float"},
  };
  for (const auto& c : cases) {
    try {
      // Both lambdas are wrapped in std::function because the two branches of a conditional need a
      // common type, and two lambdas have different ones.
      AnimatorController::FromYaml(c.text, "x.yaml", c.clips ? std::function(any) : std::function(none));
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
    }
  }
}

// Clip time advances by seconds * 2 * pace over a length of 4 s. The first row adds 2 / 4 = 0.5,
// the second 1 / 4, the third nothing and the fourth 3 / 4, giving 1.5 in total. The normalized
// time of a looping state keeps counting past 1 and does not wrap.
TEST(Animator, AStateWithASpeedParameterPlaysAtItsSpeedTimesTheFloat) {
  const char* text = R"(
parameters:
  - {name: pace, type: float, default: 1}
layers:
  - states:
      - {name: Run, clip: loop, speed: 2, speedParameter: pace}
)";
  World world;
  auto& animator = world.CreateObject("o").AddComponent<Animator>();
  animator.SetController(AnimatorController::FromYaml(text, "x.yaml", [](const std::string& n) {
    return ScaleClip(n, 1, true, 4.0f);
  }));
  struct Case { float pace, seconds, normalized; };
  // The time each step adds follows the parameter's value at that step.
  const Case cases[] = {{1.0f, 1.0f, 0.5f}, {0.25f, 2.0f, 0.75f}, {0.0f, 3.0f, 0.75f}, {1.5f, 1.0f, 1.5f}};
  for (const auto& c : cases) {
    animator.SetFloat("pace", c.pace);
    animator.Step(c.seconds);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, c.normalized, 1e-4f) << "pace " << c.pace;
  }
}

// A single key holds its angle at every time, so the clip is a fixed turn. Its length is set by
// hand, since the one key sits at time 0.
std::shared_ptr<AnimationClip> TurnClip(float x, float y) {
  auto clip = std::make_shared<AnimationClip>();
  clip->length = 1.0f;
  clip->loop = true;
  clip->curves.push_back({"", Property::RotationX, Curve{{{0, x}}, Interpolation::Linear}});
  clip->curves.push_back({"", Property::RotationY, Curve{{{0, y}}, Interpolation::Linear}});
  return clip;
}

// The angle between two rotations is twice the arc cosine of their dot product. The absolute value
// is needed because q and -q are the same rotation, and the limit of 1 keeps a rounding excess
// from turning the arc cosine into NaN.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST(Pose, TurnsBeyondAQuarterComeOutAsKeyed) {
  // Half-way through a somersault with a twist: one axis at a time would fold x = 150 into
  // another triple and lose the twist.
  World world;
  auto& o = world.CreateObject("o");
  // The result is compared as a rotation and not as three angles, because different angle triples
  // can describe the same rotation.
  TurnClip(150.0f, 30.0f)->SampleAndApply(o, 0.0f);
  EXPECT_LT(AngleBetween(o.transform().localRotation(), Transform::EulerToQuat({150.0f, 30.0f, 0.0f})), 0.01f);
}

// Sample adds a weighted share to the pose without touching the object, and Apply then writes the
// combined result. Both clips must therefore be sampled before Apply; their weights of 0.5 add up
// to 1 and give the half-way turn.
TEST(Pose, AnglesBlendTheShortWayRound) {
  struct Case { float from, to, expect; };
  // Half-way blends: 350 and 10 meet at 0, not at 180; -360 (a whole turn) and 20 meet at 10.
  const Case cases[] = {{350.0f, 10.0f, 0.0f}, {-360.0f, 20.0f, 10.0f}, {170.0f, -170.0f, 180.0f}, {40.0f, 80.0f, 60.0f}};
  for (const auto& c : cases) {
    World world;
    auto& o = world.CreateObject("o");
    Pose pose;
    const auto a = TurnClip(c.from, 0.0f), b = TurnClip(c.to, 0.0f);
    a->Sample(0.0f, pose, 0.5f);
    b->Sample(0.0f, pose, 0.5f);
    pose.Apply(o);
    EXPECT_LT(AngleBetween(o.transform().localRotation(), Transform::EulerToQuat({c.expect, 0.0f, 0.0f})), 0.01f)
        << c.from << " with " << c.to;
  }
}

// A resource root with an Animations folder, removed afterwards.
struct AnimationFolder {
  // Unique per process: other builds may run the same test at the same time.
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("kestro-animation-assets-" + std::to_string(::getpid()));
  // Clears whatever an earlier process with the same id may have left behind. The Door folder has
  // to exist before Write is called, because an output stream does not create directories.
  AnimationFolder() {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Animations" / "Door");
  }
  ~AnimationFolder() { std::filesystem::remove_all(root); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // assets read it. The name may contain a subfolder and gets the .yaml ending here.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(root / "Animations" / (name + ".yaml")) << text;
  }
};

// A name is a path below Animations without its .yaml ending, both for controllers and for the
// clips they mention. A missing controller gives null from FindController but an exception from
// GetController. A file that exists but is broken throws from FindController too, so damage is not
// mistaken for absence.
TEST(AnimationAssets, ControllersFindTheirClipsByNameUnderTheFolder) {
  AnimationFolder folder;
  folder.Write("Door/open", "length: 1\nloop: true\ncurves:\n  - {property: scale.x, keys: [[0, 3]]}\n");
  folder.Write("Door/door.controller",
               "parameters: [{name: open, type: bool}]\nlayers:\n  - states: [{name: Open, clip: Door/open}]\n");
  folder.Write("Door/broken.controller", "layers:\n  - states: [{name: A, clip: Door/missing}]\n");
  AnimationAssets assets(folder.root);
  AnimatorController& controller = assets.GetController("Door/door.controller");
  EXPECT_EQ(&controller, assets.FindController("Door/door.controller"));  // loaded once
  ASSERT_NE(controller.FindState("Open"), nullptr);
  // The state and the clip lookup share one clip object, so loading it through a controller does
  // not make a second copy.
  EXPECT_EQ(controller.FindState("Open")->clip, assets.FindClip("Door/open"));
  EXPECT_EQ(assets.FindController("Door/none"), nullptr);
  EXPECT_EQ(assets.FindController("../Animations/Door/door.controller"), nullptr);  // names stay inside
  EXPECT_THROW(assets.GetController("Door/none"), std::runtime_error);
  try {
    assets.FindController("Door/broken.controller");
    ADD_FAILURE() << "a controller naming a missing clip loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("broken.controller.yaml:2: clip: no clip named 'Door/missing'"), std::string::npos)
        << e.what();
  }
}

// The pointer is written directly, without SetController, so the animator has to take it up when
// SetBool first needs the parameters. The parameter's default is 0, so reading true after the step
// shows that taking up the controller did not reset it.
TEST(Animator, AControllerSetAsDataIsTakenUpBeforeFirstUse) {
  // Templates write the asset pointer; parameters set before the first step must not be lost.
  World world;
  auto clip = ScaleClip("open", 3, true);
  AnimatorController controller;
  controller.parameters.push_back({"open", ParameterType::Bool, 0.0f});
  controller.layers.push_back({"Base", 1.0f, "", {{"Open", clip, 1.0f, {}}}, {}});
  auto& o = world.CreateObject("o");
  auto& animator = o.AddComponent<Animator>();
  animator.controllerAsset = &controller;
  animator.SetBool("open", true);
  EXPECT_TRUE(animator.HasState(0, "Open"));
  animator.Step(0.1f);
  EXPECT_TRUE(animator.GetBool("open"));
  EXPECT_NEAR(o.transform().localScale().x, 3.0f, 1e-4f);
  EXPECT_EQ(animator.controller(), &controller);
}

}  // namespace
}  // namespace Engine::Animation
