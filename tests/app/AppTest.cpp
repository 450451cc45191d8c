// The kestro command line and run loop: the option parser as a function, the App with a boot
// hook, and the built binary run as a process for exit codes and messages.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "tests/app/RunFolder.h"

namespace fs = std::filesystem;
using Kestro::ParseAppOptions;

namespace {

// Tests the program at three depths. Option tests hand an argument list straight to the parser and
// read back either the options or the text and exit code to finish with. Run tests start the
// binary through a shell in a folder of their own and read its exit code, stdout, stderr and log.
// The last ones call the App class in this process, where a boot hook can add a component that
// watches the scripted input. Expected messages are spelled out, so rewording an error means
// changing its case here.
Kestro::ParsedOptions Parse(std::vector<std::string> args) {
  // Stands in for the program name in argv[0]. It has to go in before the pointers are taken,
  // because inserting moves the strings.
  args.insert(args.begin(), "kestro");
  std::vector<const char*> argv;
  // The pointers borrow from args, which stays unchanged and alive until the parser has returned.
  for (const auto& a : args) argv.push_back(a.c_str());
  return ParseAppOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(AppOptionsTest, ReadsEveryOption) {
  // --headless is left out because the parser refuses it together with --width, --height,
  // --fullscreen or --mute.
  const auto p = Parse({"--seed", "42", "--frames", "300", "--data-dir", "d", "--assets", "a", "--trace", "t.jsonl",
                        "--trace-skip", "Tick,Move", "--script", "s.txt", "--screenshot", "120:shot.png",
                        "--screenshot", "7:b/Second.PNG", "--width", "720", "--height", "1280", "--fullscreen", "--mute",
                        "--scene", "showcase"});
  // When parsing fails, output holds the error line, so it is shown instead of a row of wrong
  // values.
  ASSERT_TRUE(p.run) << p.output;
  const auto& o = p.options;
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.frames, 300);
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.assets, "a");
  EXPECT_EQ(o.trace, "t.jsonl");
  // One argument is split at its commas into separate names.
  EXPECT_EQ(o.traceSkip, (std::vector<std::string>{"Tick", "Move"}));
  EXPECT_EQ(o.script, "s.txt");
  // Asserted rather than expected, since the lines below index into the list.
  ASSERT_EQ(o.screenshots.size(), 2u) << "one picture per --screenshot, in the order given";
  EXPECT_EQ(o.screenshots[0].frame, 120);
  EXPECT_EQ(o.screenshots[0].file, "shot.png");
  // Frame 7 stays second after frame 120: the list is not sorted by frame.
  EXPECT_EQ(o.screenshots[1].frame, 7);
  // The .png ending is accepted in capitals too, and the name may contain a folder.
  EXPECT_EQ(o.screenshots[1].file, "b/Second.PNG");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_TRUE(o.mute);
  EXPECT_EQ(o.scene, "showcase");
}

TEST(AppOptionsTest, DefaultsLeaveSeedAndFramesOpen) {
  const auto p = Parse({});
  ASSERT_TRUE(p.run);
  EXPECT_FALSE(p.options.headless);
  // Seed and frame count are optionals, so "not given" can be told apart from a given 0.
  EXPECT_FALSE(p.options.seed.has_value());
  EXPECT_FALSE(p.options.frames.has_value());
  EXPECT_TRUE(p.options.screenshots.empty());
  EXPECT_EQ(p.options.width, 540);
  EXPECT_EQ(p.options.height, 960);
}

TEST(AppOptionsTest, HelpExitsZeroWithTheOptionList) {
  const auto p = Parse({"--help"});
  // run is false for help as well as for errors; the exit code tells the two apart.
  EXPECT_FALSE(p.run);
  EXPECT_EQ(p.exitCode, 0);
  for (const char* name : {"--headless", "--seed", "--frames", "--data-dir", "--assets", "--trace", "--trace-skip",
                           "--script", "--remote-config", "--screenshot", "--width", "--height", "--fullscreen",
                           "--mute", "--scene", "--help"})
    EXPECT_NE(p.output.find(name), std::string::npos) << name;
}

TEST(AppOptionsTest, HelpShowsDefaultsAndTheControlsWithoutWrappedRanges) {
  const std::string help = Parse({"--help"}).output;
  for (const char* shown : {"default: 540 x 960", "~/.local/share/kestro", "~/.local/state/kestro",
                            "default: a fresh one", "left mouse button or Space", "hold to plant the pole",
                            "release to vault", "tap to jump", "Escape", "F11"})
    EXPECT_NE(help.find(shown), std::string::npos) << shown;
  std::size_t start = 0;
  while (start < help.size()) {
    // The last line may lack a newline: find then gives npos, which min cuts to the text's size.
    // For "ab\ncd" the lines end at 2 and 5, and start moves from 0 to 3 to 6, which is past the
    // size and ends the loop.
    const std::size_t end = std::min(help.find('\n', start), help.size());
    const std::string line = help.substr(start, end - start);
    EXPECT_LE(line.size(), 100u) << line;
    EXPECT_EQ(line.find(" in ["), std::string::npos) << "no library range notation: " << line;
    start = end + 1;
  }
}

struct BadArgs {
  // Used as the test's name suffix, so letters, digits and underscores only.
  const char* name;
  std::vector<std::string> args;
  const char* message;  // the whole line, after "kestro: "
};

void PrintTo(const BadArgs& b, std::ostream* os) { *os << b.name; }

// Needs no run folder, since the parser is called directly, so the plain TestWithParam base is
// enough.
class AppOptionsUsageTest : public ::testing::TestWithParam<BadArgs> {};

TEST_P(AppOptionsUsageTest, IsAOneLineUsageErrorInOurWords) {
  const auto p = Parse(GetParam().args);
  EXPECT_FALSE(p.run);
  EXPECT_EQ(p.exitCode, Kestro::kExitUsage);
  // Compares the whole text, which also shows that the parser adds no newline of its own.
  EXPECT_EQ(p.output, std::string("kestro: ") + GetParam().message);
}

// Several cases sit right at a limit: 4294967296 is one more than the largest 32-bit seed, and a
// width of 0 is one below the smallest allowed. HeightWhenHeadless puts --headless last, so the
// conflict must be found whatever the order. SecondScreenshotNotPng starts with a valid request,
// so each request has to be checked and the wrong one named.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppOptionsUsageTest,
    ::testing::Values(
        BadArgs{"UnknownOption", {"--bogus"}, "unknown option --bogus (see kestro --help)"},
        BadArgs{"StrayArgument", {"stray"}, "unexpected argument stray (see kestro --help)"},
        BadArgs{"FramesNotANumber", {"--frames", "abc"}, "--frames: expected a whole number of frames, got \"abc\""},
        BadArgs{"FramesNegative", {"--frames", "-1"}, "--frames: expected a whole number of frames, got \"-1\""},
        BadArgs{"FramesFraction", {"--frames", "1.5"}, "--frames: expected a whole number of frames, got \"1.5\""},
        BadArgs{"FramesMissing", {"--frames"}, "--frames: expects a value (see kestro --help)"},
        BadArgs{"SeedNotANumber", {"--seed", "x"}, "--seed: expected a whole number from 0 to 4294967295, got \"x\""},
        BadArgs{"SeedNegative", {"--seed", "-5"}, "--seed: expected a whole number from 0 to 4294967295, got \"-5\""},
        BadArgs{"SeedTooLarge", {"--seed", "4294967296"},
                "--seed: expected a whole number from 0 to 4294967295, got \"4294967296\""},
        BadArgs{"WidthZero", {"--width", "0"}, "--width: expected a whole number of pixels from 1 to 16384, got \"0\""},
        BadArgs{"HeightNotANumber", {"--height", "big"},
                "--height: expected a whole number of pixels from 1 to 16384, got \"big\""},
        BadArgs{"ScreenshotWithoutFrame", {"--screenshot", "shot.png"},
                "--screenshot: expected FRAME:FILE (e.g. 120:shot.png), got \"shot.png\""},
        BadArgs{"ScreenshotFrameNotANumber", {"--screenshot", "x:shot.png"},
                "--screenshot: expected FRAME:FILE with FRAME a whole number of frames (e.g. 120:shot.png), got \"x:shot.png\""},
        BadArgs{"ScreenshotFrameNegative", {"--screenshot", "-1:shot.png"},
                "--screenshot: expected FRAME:FILE with FRAME a whole number of frames (e.g. 120:shot.png), got \"-1:shot.png\""},
        BadArgs{"ScreenshotWithoutFile", {"--screenshot", "12:"},
                "--screenshot: expected FRAME:FILE (e.g. 120:shot.png), got \"12:\""},
        BadArgs{"ScreenshotNotPng", {"--screenshot", "12:shot.jpg"},
                "--screenshot 12:shot.jpg: the picture is written as PNG, so its name must end in .png"},
        BadArgs{"SecondScreenshotNotPng", {"--screenshot", "1:a.png", "--screenshot", "2:b"},
                "--screenshot 2:b: the picture is written as PNG, so its name must end in .png"},
        BadArgs{"WidthWhenHeadless", {"--headless", "--width", "300"},
                "--width means nothing with --headless, which opens no window and no sound"},
        BadArgs{"HeightWhenHeadless", {"--height", "300", "--headless"},
                "--height means nothing with --headless, which opens no window and no sound"},
        BadArgs{"FullscreenWhenHeadless", {"--headless", "--fullscreen"},
                "--fullscreen means nothing with --headless, which opens no window and no sound"},
        BadArgs{"MuteWhenHeadless", {"--headless", "--mute"},
                "--mute means nothing with --headless, which opens no window and no sound"},
        BadArgs{"TraceSkipWithoutTrace", {"--trace-skip", "Update"}, "--trace-skip means nothing without --trace"},
        BadArgs{"ValidateSeedsWithoutValidating", {"--validate-seeds", "2"},
                "--validate-seeds, --validate-locations, --validate-novices, --validate-players and --validate-level mean "
                "nothing without --validate-levels"},
        BadArgs{"ValidatePlayersUnknown", {"--validate-levels", "--validate-players", "bots"},
                "--validate-players: expected all, expert, novices, hints, rhythmN (N frames from 16 to 600) or reactive, "
                "got \"bots\""},
        BadArgs{"ValidateSeedsZero", {"--validate-levels", "--validate-seeds", "0"},
                "--validate-seeds: expected a whole number of races from 1 to 1000, got \"0\""},
        BadArgs{"LocationNotANumber", {"--location", "x"},
                "--location: expected N or N:S with whole numbers from 0, got \"x\""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- runs ---------------------------------------------------------------------------------

// The run boots the game on shipped assets (layer names, settings, templates, fonts), so it runs
// on a copy of the real ones.
class AppRunTest : public Kestro::Testing::RunFolder {
 protected:
  struct Result {
    // Keeps -1 if the process did not exit normally, which no test accepts.
    int exitCode = -1;
    std::string out, err;
  };

  // Runs the built kestro binary with these arguments (and environment settings, "NAME=value").
  Result RunBinary(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const {
    // env reads the leading NAME=value words as settings and takes the first other word as the
    // command, so the settings must come before the binary and the binary before its arguments.
    std::string command = "env";
    for (const auto& e : env) command += " '" + e + "'";
    command += std::string(" '") + KESTRO_BINARY + "'";
    // Quoted so that a path with spaces stays one argument; the arguments must not contain single
    // quotes.
    for (const auto& a : args) command += " '" + a + "'";
    // Both files are overwritten by each call, so a Result describes only its own run. The shell
    // creates them before the binary starts, which the DataDirIsAFile case relies on.
    command += " >'" + Path("out.txt") + "' 2>'" + Path("err.txt") + "' </dev/null";
    const int status = std::system(command.c_str());
    Result r;
    // The value from system() is a wait status; the exit code can be taken from it only after a
    // normal exit.
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.out = Read(dir_ / "out.txt");
    r.err = Read(dir_ / "err.txt");
    return r;
  }

  std::vector<std::string> Base() const {
    // --headless must stay the first element: the test without a display removes it by position.
    return {"--headless", "--seed", "7", "--data-dir", Path("data"), "--assets", Path("assets")};
  }

};

TEST_F(AppRunTest, AHeadlessRunStopsAfterItsFramesAndKeepsItsFiles) {
  auto args = Base();
  // Base sets no frame limit, so each test adds its own to make the run end.
  args.insert(args.end(), {"--frames", "30", "--trace", Path("trace.jsonl")});
  const auto r = RunBinary(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // A clean run prints nothing on stderr; its messages go to the log in the data folder.
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(fs::exists(dir_ / "data" / "kestro.log"));
  EXPECT_NE(Read(dir_ / "data" / "kestro.log").find("stopped after 30 frames"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "data" / "preferences.db"));
  EXPECT_TRUE(fs::exists(dir_ / "trace.jsonl"));
}

TEST_F(AppRunTest, WithoutADisplayItSaysSoInOneLineAndRunsHeadless) {
  auto args = Base();
  args.erase(args.begin());  // no --headless: it tries the window
  args.insert(args.end(), {"--frames", "3"});
  // An unknown driver name makes SDL's video start fail on any machine, and the two empty
  // variables keep a real desktop out of reach.
  const auto r = RunBinary(args, {"SDL_VIDEODRIVER=no-such-driver", "DISPLAY=", "WAYLAND_DISPLAY="});
  // Falling back to headless is not a failure: the run still plays its three frames and exits with
  // 0, with one line on stderr as notice.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.err.rfind("kestro: no window (", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("running headless"), std::string::npos) << r.err;
  const std::string log = Read(dir_ / "data" / "kestro.log");
  EXPECT_NE(log.find("headless"), std::string::npos) << log;
  EXPECT_NE(log.find("stopped after 3 frames"), std::string::npos) << log;
}

TEST_F(AppRunTest, UsageErrorsExitTwo) {
  const auto r = RunBinary({"--frames", "many"});
  // 2 stands for a bad command line, while errors found after parsing exit with 1, as the runtime
  // cases below expect.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("--frames"), std::string::npos) << r.err;
}

TEST_F(AppRunTest, HelpGoesToStdoutAndExitsZero) {
  const auto r = RunBinary({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("--script"), std::string::npos);
  // Help that was asked for is normal output, so stderr stays empty and the text can be piped.
  EXPECT_EQ(r.err, "");
}

// One failing start: the arguments to add, a script to write if the case needs one, and the part
// of the error line to look for.
struct RuntimeCase {
  const char* name;
  std::vector<std::string> extra;   // "@" is replaced by the test folder
  const char* scriptText;           // written to script.txt when set
  const char* mentions;             // "@" too
};

void PrintTo(const RuntimeCase& c, std::ostream* os) { *os << c.name; }

// AppRunTest supplies the Test base, so only the parameter interface is added.
class AppRuntimeErrorTest : public AppRunTest, public ::testing::WithParamInterface<RuntimeCase> {};

TEST_P(AppRuntimeErrorTest, IsOneLineAndExitsOne) {
  const auto& c = GetParam();
  auto fill = [&](std::string s) {
    // Replaces one mark at a time and searches again from the start, so "@/none.txt" becomes the
    // folder's path followed by "/none.txt". The folder's own path must not contain the mark, or
    // the loop would not end.
    for (std::size_t at; (at = s.find('@')) != std::string::npos;) s.replace(at, 1, dir_.string());
    return s;
  };
  if (c.scriptText) Write("script.txt", c.scriptText);
  // The three frames are part of the ScreenshotAfterTheLastFrame case: they are numbered 0, 1 and
  // 2, so frame 3 never comes.
  std::vector<std::string> args = {"--headless", "--frames", "3"};
  for (const auto& a : c.extra) args.push_back(fill(a));
  // Defaults for what the case does not set.
  auto has = [&](const char* o) { return std::find(args.begin(), args.end(), o) != args.end(); };
  // Added only when missing, so a case that tests a bad folder does not pass the option twice.
  if (!has("--data-dir")) args.insert(args.end(), {"--data-dir", Path("data")});
  if (!has("--assets")) args.insert(args.end(), {"--assets", Path("assets")});

  const auto r = RunBinary(args);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.err.rfind("kestro: ", 0), 0u) << r.err;
  // The expected text goes through fill too, because the messages show the full path.
  EXPECT_NE(r.err.find(fill(c.mentions)), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppRuntimeErrorTest,
    ::testing::Values(
        RuntimeCase{"MissingScript", {"--script", "@/none.txt"}, nullptr, "@/none.txt: cannot read"},
        RuntimeCase{"BadScriptLine", {"--script", "@/script.txt"}, "0 tap 1 1\n1 key enter\n",
                    "@/script.txt:2: unknown key 'enter'"},
        RuntimeCase{"TraceInMissingFolder", {"--trace", "@/no/such/trace.jsonl"}, nullptr,
                    "cannot write the trace file @/no/such/trace.jsonl"},
        RuntimeCase{"MissingRemoteConfig", {"--remote-config", "@/none.json"}, nullptr,
                    "cannot read the remote configuration @/none.json"},
        RuntimeCase{"MissingAssets", {"--assets", "@/no-assets"}, nullptr, "--assets @/no-assets: no such folder"},
        RuntimeCase{"NotAnAssetFolder", {"--assets", "@"}, nullptr,
                    "--assets @: not an asset folder (no Settings/settings)"},
        RuntimeCase{"DataDirIsAFile", {"--data-dir", "@/assets/../out.txt/x"}, nullptr, "data folder"},
        RuntimeCase{"ScreenshotInMissingFolder", {"--screenshot", "1:@/no/such/shot.png"}, nullptr,
                    "--screenshot: the folder @/no/such does not exist"},
        RuntimeCase{"ScreenshotAfterTheLastFrame", {"--screenshot", "3:@/shot.png"}, nullptr,
                    "frame 3 is never reached in a run of 3 frames"},
        RuntimeCase{"UnknownScene", {"--scene", "nothing-here"}, nullptr,
                    "--scene nothing-here: no such scene (the scenes are: "},
        RuntimeCase{"SceneNameLeavingTheFolder", {"--scene", "../../Settings/settings"}, nullptr,
                    "is not a template name"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the App with a boot hook ----------------------------------------------------------------

class PressCounter : public Engine::Behaviour {
 public:
  // Both pointers belong to the test and are used without a null check, so they must be set before
  // the first update.
  int* presses = nullptr;
  int* frames = nullptr;
  void Update() override {
    // Counted before the key is looked at, so the frame that asks to quit is included.
    ++*frames;
    if (world().input().pointerDownThisFrame()) ++*presses;
    if (world().input().GetKeyDown(Engine::Key::Escape)) world().RequestQuit();
  }
};

TEST_F(AppRunTest, TheBootGetsTheWorldAndTheScriptReachesItsInput) {
  Write("script.txt", "2 tap 10 10\n4 tap 20 20\n6 key escape\n");
  Kestro::AppOptions options;
  options.headless = true;
  options.seed = 3;
  // Only an upper limit: the run should end through the escape key long before, and if it does
  // not, the count of frames shows it.
  options.frames = 100;
  options.dataDir = Path("data");
  options.assets = Path("assets");
  options.script = Path("script.txt");
  // Declared before the App, so they outlive the component that writes to them.
  int presses = 0, frames = 0;
  bool booted = false;
  Kestro::App app(options, [&](Kestro::AppContext& c) {
    booted = true;
    EXPECT_EQ(c.boot.assets, dir_ / "assets");
    c.preferences.SetInt("booted", 1);
    // The hook runs before the first frame, so the counter has its pointers in time for its first
    // update.
    auto& counter = c.world.CreateObject("counter").AddComponent<PressCounter>();
    counter.presses = &presses;
    counter.frames = &frames;
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(booted);
  // Two taps in the script give two presses: a press counts only in the frame where it goes down.
  EXPECT_EQ(presses, 2);
  // Frames 0 to 6 make seven updates.
  EXPECT_EQ(frames, 7) << "escape at frame 6 asks to quit, which ends the loop";

  Engine::Log log;
  // Opens the file afresh while the App object still exists, so the value must have been written
  // by Run itself and not by the App's destructor.
  EXPECT_EQ(Engine::IO::Preferences::Open(Path("data/preferences.db"), log)->GetInt("booted"), 1)
      << "preferences are saved when the run ends";
}

TEST(AppAssetsTest, PrefersTheInstalledFolderBesideTheBinary) {
  // The process id keeps test processes that run at the same time out of each other's folders.
  const fs::path prefix = fs::temp_directory_path() / fmt::format("kestro-prefix-{}", ::getpid());
  fs::create_directories(prefix / "bin");
  // With no share folder beside bin yet, the answer is the assets of the source tree. The binary's
  // path is only used to find its neighbours; no such file is created.
  EXPECT_EQ(Kestro::App::ResolveAssets("", prefix / "bin" / "kestro"), fs::path(KESTRO_SOURCE_DIR) / "assets");
  fs::create_directories(prefix / "share" / "kestro" / "assets");
  // The same call now gives another answer because the installed folder exists, so it comes before
  // the source tree.
  EXPECT_EQ(Kestro::App::ResolveAssets("", prefix / "bin" / "kestro"), prefix / "share" / "kestro" / "assets");
  // A folder named by the caller wins even though the installed one is there.
  EXPECT_EQ(Kestro::App::ResolveAssets("/x/y", prefix / "bin" / "kestro"), fs::path("/x/y"));
  fs::remove_all(prefix);
}

}  // namespace
