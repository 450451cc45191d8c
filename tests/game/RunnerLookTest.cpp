// The runner's animator controller offers what the race code names, with the types it uses them
// as; every runner figure in the shipped templates has every object the runner's clips animate;
// and the controller moves between its states as the race sets its parameters.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationAssets.h"
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Template.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/ResourcesContext.h"

namespace {

namespace A = Engine::Animation;

// The name is relative to the animation folder and leaves out the .yaml extension, the same form
// in which ShippedAssetsTest builds its names.
constexpr const char* kController = "Runner/runner.controller";

std::string ShippedAssets() { return std::string(KESTRO_SOURCE_DIR) + "/assets"; }

struct Named {
  const char* name;
  A::ParameterType type;
};

// Every parameter the runner's code sets, and as what.
const Named kParameters[] = {
    {"FlipEnd", A::ParameterType::Trigger},    {"FlipSpeedMlt", A::ParameterType::Float},
    {"RunSpeeMlt", A::ParameterType::Float},   {"IsSlide", A::ParameterType::Bool},
    {"startVault", A::ParameterType::Trigger}, {"AutoFall", A::ParameterType::Bool},
    {"IsJump", A::ParameterType::Bool},        {"isPunchedInAir", A::ParameterType::Bool},
};

class RunnerControllerParameter : public ::testing::TestWithParam<Named> {};

TEST_P(RunnerControllerParameter, ExistsWithTheTypeTheCodeUses) {
  A::AnimationAssets assets(ShippedAssets());
  // A missing parameter comes back as null, so the test stops at the assertion below before it
  // reads the type.
  const A::AnimatorParameter* p = assets.GetController(kController).FindParameter(GetParam().name);
  ASSERT_NE(p, nullptr) << GetParam().name;
  EXPECT_EQ(p->type, GetParam().type) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerControllerParameter, ::testing::ValuesIn(kParameters),
                         [](const auto& info) { return std::string(info.param.name); });

// Each state is looked up by name, and the two assertions in the loop stop the test before a
// missing state or clip is dereferenced. The checks after the loop rely on that for Run, Idle and
// Flip.
TEST(RunnerController, OffersTheStatesTheCodePlaysWithTheirSpeedsFollowingTheirFloats) {
  A::AnimationAssets assets(ShippedAssets());
  const A::AnimatorController& c = assets.GetController(kController);
  for (const char* state : {"Flip", "Run", "Idle", "Fly"}) {
    const A::AnimatorState* s = c.FindState(state);
    ASSERT_NE(s, nullptr) << state;
    ASSERT_NE(s->clip, nullptr) << state;
    EXPECT_GT(s->clip->length, 0.0f) << state;
  }
  // The parameter names are compared letter by letter, so "RunSpeeMlt" has to keep this spelling
  // here, in the controller and in the code that sets it.
  EXPECT_EQ(c.FindState("Run")->speedParameter, "RunSpeeMlt");
  EXPECT_EQ(c.FindState("Flip")->speedParameter, "FlipSpeedMlt");
  EXPECT_TRUE(c.FindState("Run")->clip->loop);
  EXPECT_TRUE(c.FindState("Idle")->clip->loop);
  EXPECT_FALSE(c.FindState("Flip")->clip->loop);  // it ends
}

// Every object of the shipped templates whose animator plays the runner's controller.
struct Figure {
  std::string templatePath;
  std::string object;
  std::vector<std::string> missing;  // clip paths with no object under it
};

// Instantiates the templates one at a time and collects the figures found in each. The templates
// argument is reset and then counts the instantiated ones, so the caller can tell an empty walk
// from templates without a runner.
std::vector<Figure> RunnerFigures(Kestro::Runtime& runtime, int& templates) {
  Kestro::Managers::ResourcesContext::SetRoot(ShippedAssets());
  const auto& resources = Kestro::Managers::ResourcesContext::Resources();
  // Controllers are compared by address below, so this one is taken from the same context that is
  // used to read the templates.
  const A::AnimatorController* runner = &Kestro::Managers::ResourcesContext::AnimationAssets().GetController(kController);
  std::vector<Figure> figures;
  templates = 0;
  for (const auto& entry : resources.List("Templates", true)) {
    const std::string ext = entry.file.extension().string();
    // YAML files under a data folder are skipped because they are not templates.
    if ((ext != ".yaml" && ext != ".yml") || entry.path.find("/data/") != std::string::npos) continue;
    const auto tmpl = Engine::IO::Template::Load(resources, entry.path, Kestro::Managers::ResourcesContext::ReadContext());
    Engine::Object& made = tmpl.Instantiate(runtime.world());
    ++templates;
    for (A::Animator* animator : made.GetComponentsInChildren<A::Animator>(true)) {
      if (animator->controller() != runner) continue;
      // The names are copied as strings because the object is destroyed before the figures are
      // returned. Curve paths are then looked up from the animator's own transform, and a state
      // without a clip adds nothing.
      Figure f{entry.path, animator->object().name(), {}};
      for (const auto& layer : runner->layers)
        for (const auto& state : layer.states)
          for (const auto& curve : state.clip ? state.clip->curves : std::vector<A::CurveBinding>{})
            if (!animator->transform().Find(curve.path)) f.missing.push_back(state.name + ": " + curve.path);
      // A complete figure is recorded too, with an empty missing list; otherwise the caller could
      // not tell "all complete" from "none found".
      figures.push_back(std::move(f));
    }
    // The template is removed before the next one is built, so the world does not fill up with the
    // whole set. The reference must not be used after this.
    runtime.world().DestroyImmediate(made);
  }
  return figures;
}

TEST(RunnerFigure, EveryFigureInTheTemplatesHasEveryObjectTheClipsAnimate) {
  Kestro::Runtime runtime;
  int templates = 0;
  const auto figures = RunnerFigures(runtime, templates);
  EXPECT_GT(templates, 0);
  ASSERT_FALSE(figures.empty()) << "no template shows the runner's figure";
  for (const auto& f : figures) {
    std::string list;
    for (const auto& m : f.missing) list += "\n  " + m;
    EXPECT_TRUE(f.missing.empty()) << f.templatePath << ", object '" << f.object << "' lacks:" << list;
  }
}

// The controller on a bare object: transitions depend on parameters only.
struct RunnerAnimator {
  Engine::World world;
  // The animator is given a pointer to a controller held by these assets, so they are a member
  // that lives as long as the fixture and not a local of the constructor.
  A::AnimationAssets assets{ShippedAssets()};
  A::Animator* animator;
  RunnerAnimator() {
    animator = &world.CreateObject("Figure").AddComponent<A::Animator>();
    animator->controllerAsset = &assets.GetController(kController);
  }
  std::string state() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
  // Steps at 60 frames per second for that long.
  void Settle(float seconds = 0.5f) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) animator->Step(1.0f / 60.0f);
  }
};

struct Moment {
  const char* name;
  const char* from;  // played after the parameters are set
  std::function<void(A::Animator&)> set;
  const char* expect;
  // One and a half seconds leaves time for a transition to finish. A case that wants to see a
  // passing state sets less.
  float seconds = 1.5f;  // how long the animator runs after the change
};

const Moment kMoments[] = {
    {"PlantingThePoleHangsOnIt", "Run", [](A::Animator& a) { a.SetTrigger("startVault"); }, "Hang"},
    {"PlantingThePoleWinsOverAFlip", "Flip", [](A::Animator& a) { a.SetTrigger("startVault"); }, "Hang"},
    {"TheVaultsAutomaticEndFlipsOffThePole", "Hang",
     [](A::Animator& a) {
       // With AutoFall set, leaving the pole goes through Flip; IsJump alone goes straight to
       // Jump, as LettingGoEarlyIsAJump shows. The run lasts only 0.3 seconds because the flip
       // ends by itself and would have become Jump by 1.5.
       a.SetBool("AutoFall", true);
       a.SetBool("IsJump", true);
     },
     "Flip", 0.3f},
    {"TheFlipOffThePoleEndsInTheAirByItself", "Flip", [](A::Animator& a) { a.SetBool("IsJump", true); }, "Jump"},
    {"LettingGoEarlyIsAJump", "Hang", [](A::Animator& a) { a.SetBool("IsJump", true); }, "Jump"},
    {"AFlipEndsInTheAirOnFlipEnd", "Flip",
     [](A::Animator& a) {
       // FlipEnd ends the flip, and IsJump picks where to: Jump when it is set, Run when it is
       // not, as the next case shows.
       a.SetBool("IsJump", true);
       a.SetTrigger("FlipEnd");
     },
     "Jump"},
    {"AFlipOnTheGroundEndsRunning", "Flip", [](A::Animator& a) { a.SetTrigger("FlipEnd"); }, "Run"},
    {"FallingFromARunIsInTheAir", "Run", [](A::Animator& a) { a.SetBool("IsJump", true); }, "Jump"},
    {"LandingRuns", "Jump", [](A::Animator&) {}, "Run"},
    {"LandingOnASlopeSlides", "Jump", [](A::Animator& a) { a.SetBool("IsSlide", true); }, "Slide"},
    {"SlidingFromARun", "Run", [](A::Animator& a) { a.SetBool("IsSlide", true); }, "Slide"},
    {"TheSlideEndsRunning", "Slide", [](A::Animator&) {}, "Run"},
    {"APunchInTheAirTumblesWhileItLasts", "Fly",
     [](A::Animator& a) {
       // Both flags are needed to stay in Fly for the whole run; with IsJump left false the next
       // case lands in Run.
       a.SetBool("IsJump", true);
       a.SetBool("isPunchedInAir", true);
     },
     "Fly"},
    {"TheTumbleEndsOnLanding", "Fly", [](A::Animator& a) { a.SetBool("isPunchedInAir", true); }, "Run"},
    {"IdleStaysIdle", "Idle", [](A::Animator&) {}, "Idle"},
};

class RunnerControllerMoment : public ::testing::TestWithParam<Moment> {};

TEST_P(RunnerControllerMoment, GoesWhereTheRaceExpects) {
  RunnerAnimator r;
  // As the race does it: parameters first, then the state it plays (if any) — and on from there.
  GetParam().set(*r.animator);
  r.animator->Play(GetParam().from);
  // A step of zero length lets the start state be checked before any time passes, so a failure
  // there is told apart from a wrong transition later.
  r.animator->Step(0.0f);
  ASSERT_EQ(r.state(), GetParam().from);
  r.Settle(GetParam().seconds);
  EXPECT_EQ(r.state(), GetParam().expect);
  // A run shorter than a second may end in the middle of a blend, so only the longer ones must
  // have settled.
  EXPECT_FALSE(r.animator->IsInTransition(0) && GetParam().seconds >= 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerControllerMoment, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.name); });

// The order of the cases matters: the one with factor 1 comes first and stores the progress that
// the others are measured against. At 0.44, twice 0.22, the cycle must be twice as far on, and at
// 0 it must not move.
TEST(RunnerController, TheRunCycleFollowsRunSpeeMlt) {
  struct Case { float speed; float factor; };
  const Case cases[] = {{0.22f, 1.0f}, {0.44f, 2.0f}, {0.0f, 0.0f}};
  float atFullRun = 0.0f;
  for (const auto& c : cases) {
    RunnerAnimator r;
    r.animator->Play("Run");
    r.animator->SetFloat("RunSpeeMlt", c.speed);
    // Twelve steps make 0.2 seconds, the same for each case, and a new animator starts each one
    // from the beginning.
    for (int i = 0; i < 12; ++i) r.animator->Step(1.0f / 60.0f);
    const float t = r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    if (c.factor == 1.0f) atFullRun = t;
    EXPECT_NEAR(t, atFullRun * c.factor, 1e-4f) << "RunSpeeMlt " << c.speed;
  }
  // If the reference were zero, the scaled comparisons above would hold for a clip that never
  // moves.
  EXPECT_GT(atFullRun, 0.0f);
}

// The showcase scene drives each figure through its moment, as the race would.
struct ShowcaseMoment {
  const char* figure;
  float seconds;
  const char* state;
};

// The figures share one scene and one clock, so the scene is built once and each figure is looked
// at when the clock reaches its moment.
TEST(RunnerLookShowcase, EachFigureGoesThroughItsMoment) {
  ShowcaseMoment moments[] = {
      {"Player", 2.0f, "Run"},        {"Rival Green", 1.3f, "Hang"},  {"Rival Green", 1.7f, "Flip"},
      {"Rival Green", 2.7f, "Run"},   {"Rival Pink", 1.05f, "Flip"},  {"Rival Pink", 1.6f, "Jump"},
      {"Rival Pink", 2.1f, "Run"},    {"Rival Violet", 1.5f, "Fly"},  {"Rival Violet", 2.6f, "Run"},
      {"Rival White", 1.6f, "Slide"}, {"Rival White", 2.9f, "Run"},
  };
  Kestro::Runtime runtime;
  Kestro::Managers::ResourcesContext::SetRoot(ShippedAssets());
  const auto tmpl = Engine::IO::Template::Load(Kestro::Managers::ResourcesContext::Resources(),
                                               "Templates/Showcase/runner-look",
                                               Kestro::Managers::ResourcesContext::ReadContext());
  Engine::Object& scene = tmpl.Instantiate(runtime.world());
  // The scene runs on from one moment's time to the next.
  std::sort(std::begin(moments), std::end(moments), [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
  int frame = 0;
  for (const auto& m : moments) {
    SCOPED_TRACE(std::string(m.figure) + " at " + std::to_string(m.seconds) + " s");
    // The frame count carries over between moments: the one at 1.05 s is reached after 63 frames
    // and the one at 1.3 s after 15 more. Two moments at the same time run no frames in between.
    for (; static_cast<float>(frame) / 60.0f < m.seconds; ++frame) runtime.world().Frame();
    Engine::Transform* figure = scene.transform().Find(std::string("Runners/") + m.figure + "/Figure");
    ASSERT_NE(figure, nullptr);
    auto* animator = figure->object().GetComponent<A::Animator>();
    ASSERT_NE(animator, nullptr);
    // A moment may fall within a blend, so a state that is being entered counts as reached.
    const bool fadingIn = animator->GetNextAnimatorStateInfo(0).name == m.state;
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).name == m.state || fadingIn)
        << "in " << animator->GetCurrentAnimatorStateInfo(0).name;
  }
}

}  // namespace
