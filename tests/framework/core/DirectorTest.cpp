/*
 * Runs the framework's boot one frame at a time and checks it from outside through the traced
 * events, the progress callback and the director's flags. The Boot fixture opens an in-memory
 * trace first, a test then starts the boot with Director::Initialize, and RunUntil steps the world
 * until a named event turns up in the trace. Two frames per class is the timing that the frame
 * counts below are derived from. Class initialisers and state methods are swapped by name in the
 * director's table before the boot begins. The BootDiscovery tests go without the fixture, since
 * they need a runtime with no machines or a director with no classes.
 */
#include "framework/core/Director.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/core/Events.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Runtime.h"
#include "framework/core/StateMethodTable.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/resources/settings/SettingsManager.h"
#include "tests/framework/core/TestMachines.h"
#include "tests/framework/core/TraceLines.h"

namespace Kestro {
namespace {

using ::testing::ElementsAre;
using Testing::ParseTrace;

// Must equal the size of BootOrder(), which the last test pins to 73. At two frames per class a
// boot takes 2 * 73 = 146 frames, so adding a class moves the expected frames with this one
// number.
constexpr int kEntries = 73;

// Calls Director::Initialize from its Update, in the middle of a frame, as a screen would.
class Preload : public Engine::Behaviour {
  KESTRO_REFLECTED(Preload)
 public:
  // Owned by the test and set before the first frame, because Update hands Initialize a callback
  // that writes through it.
  std::vector<std::pair<float, std::string>>* progress = nullptr;
  // -1 means Initialize has not been called yet. Frame 0 is a valid value, so the guard in Update
  // tests for >= 0 and not for > 0.
  int initializeFrame = -1;
  void Update() override {
    if (initializeFrame >= 0) return;
    // Stored before Initialize is called, so the guard already holds for later updates and the
    // boot is started once.
    initializeFrame = world().time().frameCount;
    Director::Initialize([this](float p, const std::string& name) { progress->emplace_back(p, name); });
  }
};

// The runtime is declared before the two machines, so it is built first and destroyed after them.
// Without a global machine the boot stops with an error, as BindingNeedsBothMachines shows.
class Boot : public ::testing::Test {
 protected:
  Runtime runtime;
  Testing::TestGlobalMachine global;
  Testing::TestUIMachine ui;
  std::vector<std::pair<float, std::string>> progress;

  Boot() {
    // Opened before a test can start the boot, so that events of the very first frame are in the
    // trace.
    runtime.world().trace().OpenInMemory();
    // The framework's own settings assets: the shipped folder holds the game's classes.
    Managers::SettingsManager::SetResourceRoot(std::string(KESTRO_SOURCE_DIR) + "/tests/framework/fixtures/assets");
    // Likewise the templates: the shipped ones name the game's classes.
    Managers::ResourcesContext::SetRoot(std::string(KESTRO_SOURCE_DIR) + "/tests/framework/fixtures/assets");
  }

  // Frames until `event` is first traced; returns the number of frames run.
  int RunUntil(const std::string& event, int limit = 400) {
    // The whole trace is parsed again after each frame, so an event traced before this call is
    // found after one frame and gives 1. The result counts the frames of this call and is not a
    // frame number. The default limit of 400 leaves ample room above the 146 frames of a boot.
    for (int i = 1; i <= limit; ++i) {
      runtime.world().Frame();
      for (const auto& line : ParseTrace(runtime.world().trace().memory()))
        if (line.event == event) return i;
    }
    // Tests also use -1 as proof that an event did not come within the limit.
    return -1;
  }
  // A snapshot: events traced later need another call.
  std::vector<Testing::TraceLine> Lines() { return ParseTrace(runtime.world().trace().memory()); }
  static int FirstFrameOf(const std::vector<Testing::TraceLine>& lines, const std::string& event) {
    for (const auto& l : lines)
      if (l.event == event) return l.frame;
    // Frame numbers start at 0, so -1 cannot be mistaken for a real frame.
    return -1;
  }
};

TEST_F(Boot, ReportsProgressOncePerClassFromZeroInStepsOfTwoFrames) {
  Director::Initialize([this](float p, const std::string& name) {
    // The frame count is joined to the name, so one comparison checks both the class and the
    // moment it was reported.
    progress.emplace_back(p, name + "@" + std::to_string(runtime.world().framesBegun()));
  });
  ASSERT_EQ(RunUntil("ApplicationLoaded"), 2 * kEntries);
  ASSERT_EQ(progress.size(), static_cast<std::size_t>(kEntries));
  const auto order = BootOrder();
  for (int k = 0; k < kEntries; ++k) {
    // Progress is k / 73 and is reported before the class counts as done: 0 for the first, 72 / 73
    // or about 0.986 for the last. A value of 1 is never reported, so the end of the boot has to
    // be taken from ApplicationLoaded.
    EXPECT_FLOAT_EQ(progress[k].first, static_cast<float>(k) / kEntries);
    EXPECT_EQ(progress[k].second, std::string(order[k].shortName) + "@" + std::to_string(2 * k));
    if (k > 0) {
      EXPECT_GT(progress[k].first, progress[k - 1].first);
    }
  }
  EXPECT_EQ(progress.front().second, "Ad@0");
  EXPECT_EQ(progress.back().second, "VibrationManager@144");
  EXPECT_LT(progress.back().first, 1.0f);
}

TEST_F(Boot, EndsWithLoadedStartedAndTheResetSequenceThenUpdatesFromTheNextFrame) {
  auto& object = runtime.world().CreateObject("preload");
  auto& preload = object.AddComponent<Preload>();
  // Has to be set before RunUntil, since the first Update already starts the boot.
  preload.progress = &progress;
  const int framesToFirstUpdate = RunUntil("Update");
  const auto lines = Lines();
  const int loadedFrame = FirstFrameOf(lines, "ApplicationLoaded");
  // The frame that called Initialize, two per class, then the frame that ends the boot.
  EXPECT_EQ(loadedFrame - preload.initializeFrame, 2 * kEntries);
  EXPECT_EQ(FirstFrameOf(lines, "Update"), loadedFrame + 1);
  // Frame numbers count from 0 and RunUntil counts from 1. If Initialize is called in frame F,
  // loading ends in F + 146, the first Update is in F + 147, and F + 148 frames have then been
  // run.
  EXPECT_EQ(framesToFirstUpdate, preload.initializeFrame + 2 * kEntries + 2);
  EXPECT_EQ(progress.size(), static_cast<std::size_t>(kEntries));

  // Events keep their trace order here, so the check covers the order as well as the absence of
  // Update in this frame.
  std::vector<std::string> endOfBoot;
  for (const auto& l : lines)
    if (l.frame == loadedFrame) endOfBoot.push_back(l.event);
  // LateUpdate follows in the same frame: routines run between the frame's updates and late updates.
  // The audio manager answers ApplicationStarted with the music and sound switches that are on
  // (both are on by default in the shipped settings).
  EXPECT_THAT(endOfBoot, ElementsAre("ApplicationLoaded", "ApplicationStarted", "MusicEnabled", "SoundEnabled",
                                     "PreReset", "Reset", "PostReset", "LateUpdate"));
}

TEST_F(Boot, NoFrameUpdatesBeforeTheBootEnds) {
  Director::Initialize({});
  // 145 frames, one short of the boot's length; the single frame run further down is the 146th and
  // turns both flags on together.
  for (int i = 0; i < 2 * kEntries - 1; ++i) runtime.world().Frame();
  EXPECT_FALSE(Director::IsApplicationStartedAndReset());
  EXPECT_FALSE(Director::IsApplicationLoaded());
  for (const auto& l : Lines()) {
    EXPECT_NE(l.event, "Update");
    EXPECT_NE(l.event, "LateUpdate");
  }
  runtime.world().Frame();
  EXPECT_TRUE(Director::IsApplicationLoaded());
  EXPECT_TRUE(Director::IsApplicationStartedAndReset());
}

TEST_F(Boot, DirectorStartedIsRaisedInTheFirstFrameAfterTheDirectorIsMade) {
  Director::Initialize({});
  // One frame is enough: the event is the first line of the trace and carries frame 0, long before
  // the classes are done.
  runtime.world().Frame();
  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().event, "DirectorStarted");
  EXPECT_EQ(lines.front().frame, 0);
  EXPECT_NE(runtime.world().Find("director"), nullptr);
}

TEST_F(Boot, QuittingStopsTheFrameUpdatesButKeepsTheResetFlag) {
  Director::Initialize({});
  ASSERT_GT(RunUntil("Update"), 0);
  runtime.world().ApplicationQuit();
  // Counted after the quit, so ApplicationFinished is included and an equal count later means that
  // the extra frame traced nothing.
  const std::size_t before = Lines().size();
  runtime.world().Frame();
  const auto lines = Lines();
  EXPECT_EQ(lines.back().event, "ApplicationFinished");
  EXPECT_EQ(lines.size(), before);
  EXPECT_FALSE(Director::IsApplicationLoaded());
  EXPECT_FALSE(Director::IsApplicationStarted());
  EXPECT_TRUE(runtime.director().isApplicationReset);
}

TEST_F(Boot, FocusAndPauseBecomeResumedAndPausedWithFalse) {
  Director::Initialize({});
  runtime.world().Frame();
  // Skips what the first boot frame traced. The boot is still under way here, so focus and pause
  // are answered before loading has ended.
  const std::size_t before = Lines().size();
  runtime.world().ApplicationFocus(false);
  runtime.world().ApplicationPause(true);
  runtime.world().ApplicationPause(false);
  runtime.world().ApplicationFocus(true);
  // Losing focus and pausing each raise ApplicationPaused with false, and their opposites each
  // raise ApplicationResumed. Two causes in a row give two events; they are not merged.
  std::vector<std::string> seen;
  const auto lines = Lines();
  for (std::size_t i = before; i < lines.size(); ++i) seen.push_back(lines[i].event + lines[i].args);
  EXPECT_THAT(seen, ElementsAre("ApplicationPaused[false]", "ApplicationPaused[false]", "ApplicationResumed[]",
                                "ApplicationResumed[]"));
}

// ---- class initialisers and bindings --------------------------------------------------------

struct Counters {
  // Kept in a slot of the runtime, so the counts start at zero for each test's own runtime.
  int initialised = 0;
  int menuEntered = 0;
};

// The director's table takes plain function pointers, which cannot capture, so the counters are
// reached through the current runtime.
void CountInitialiser() { ++Runtime::Current().Slot<Counters>().initialised; }
void CountMenuEnter() { ++Runtime::Current().Slot<Counters>().menuEntered; }
const StateMethodTable& CountingMethods() {
  // Static because a reference is returned: the table has to outlive the call.
  static const StateMethodTable table =
      StateMethodTable("AudioManager").SubscribeToGlobalState("GlobalStateMenuEnter", &CountMenuEnter);
  return table;
}

TEST_F(Boot, AClassAlreadyInitialisedIsNotInitialisedAgainButItsStateMethodsAreBound) {
  runtime.director().localInitialisers["Kestro.Managers.AudioManager"] = {&CountInitialiser, &CountingMethods};
  // True means this call ran the initialiser, false that it had run before. The boot then leaves
  // the count at 1 but still binds the state methods, which entering Menu proves.
  EXPECT_TRUE(runtime.EnsureClassInitialised("Kestro.Managers.AudioManager"));
  EXPECT_FALSE(runtime.EnsureClassInitialised("Kestro.Managers.AudioManager"));
  Director::Initialize({});
  ASSERT_GT(RunUntil("PostReset"), 0);
  EXPECT_EQ(runtime.Slot<Counters>().initialised, 1);
  global.Init<Testing::TestGlobalMachine::Menu>();
  EXPECT_EQ(runtime.Slot<Counters>().menuEntered, 1);
}

void FailingInitialiser() { throw Exceptions::Exception("settings are broken"); }

TEST_F(Boot, AFailingInitialiserEndsTheBootAndFramesGoOn) {
  // The null second member stands for a class without state methods.
  runtime.director().localInitialisers["Kestro.Managers.PoolsManager"] = {&FailingInitialiser, nullptr};
  Director::Initialize({});
  // 156 frames, ten more than a full boot, so -1 means the boot ended and is not merely late. The
  // exception stays inside the boot: Frame returns normally and the message is kept in the log and
  // in bootError.
  EXPECT_EQ(RunUntil("ApplicationLoaded", 2 * kEntries + 10), -1);
  EXPECT_TRUE(runtime.world().log().Contains("settings are broken"));
  EXPECT_EQ(runtime.director().bootError, "settings are broken");
}

class EmptyDirector : public Director {
  std::vector<BootEntry> DiscoverTypes() const override { return {}; }
};

TEST(BootDiscovery, NoClassesToInitialiseIsAnError) {
  Runtime runtime;
  auto& director = runtime.world().CreateObject("director").AddComponent<EmptyDirector>();
  try {
    // Started directly on this object so that its own DiscoverTypes is used. The error comes out
    // of StartRoutine itself, before a frame is run, whereas a failing initialiser ends up in
    // bootError.
    runtime.world().StartRoutine(&director, director.InitializeEnumerator({}));
    FAIL() << "expected an error";
  } catch (const Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Unfortunately, it was not possible to determine a sufficient number of classes for initialization.");
  }
}

TEST(BootDiscovery, BindingNeedsBothMachines) {
  Runtime runtime;
  Director::Initialize({});
  // Neither machine exists here, and it is the global one whose absence is reported, within the
  // first three frames.
  runtime.RunFrames(3);
  EXPECT_EQ(runtime.director().bootError, "There is no global state machine.");
}

TEST(BootDiscovery, TheBootOrderHoldsSeventyThreeUniqueEntries) {
  const auto order = BootOrder();
  ASSERT_EQ(order.size(), 73u);
  std::vector<std::string> keys;
  for (const auto& e : order) keys.emplace_back(e.key);
  // Sorting brings equal keys next to each other, which is what adjacent_find needs to see a
  // duplicate.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
  EXPECT_STREQ(order[17].shortName, "AudioManager");
  EXPECT_STREQ(order[35].shortName, "Reward");
}

KESTRO_TYPE(Preload, "Kestro.Testing.Preload", Engine::Behaviour)
void Preload::Reflect(Engine::TypeBuilder<Preload>&) {}

}  // namespace

}  // namespace Kestro
