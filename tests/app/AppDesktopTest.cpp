// The game as a desktop program: what it says without a display, the lock on the data folder,
// the XDG folders, several screenshots in one run, the log written while it runs, the back key
// closing the quit popup, full screen on a virtual screen of another shape, and a window
// destroyed from outside. Tests that need a real window start their own Xvfb and skip without it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#ifdef KESTRO_TESTS_HAVE_X11
#include <X11/Xlib.h>
#endif

#include "engine/platform/FolderLock.h"
#include "engine/render/Image.h"
#include "tests/app/RunFolder.h"
#include "tests/app/VirtualDisplay.h"

// POSIX leaves this declaration to the program. Start passes it on, so the game inherits the
// test's environment before `env` changes it.
extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Runs the built game as a separate process and looks at what it leaves behind: exit code, output,
// log and pictures. Run is for games that end by themselves; tests that act on a running game call
// Start, wait for a log line with WaitForText, and end with Wait.
class AppDesktopTest : public Kestro::Testing::RunFolder {
 protected:
  struct Result {
    // Stays -1 if the process could not be started; Wait also gives -1 for one that a signal
    // ended.
    int exitCode = -1;
    std::string out, err;
  };

  // The command that runs the built binary: `env` first, so that variables can be set ("NAME=value")
  // or removed ("-u NAME").
  std::vector<std::string> Command(const std::vector<std::string>& args, const std::vector<std::string>& env) const {
    std::vector<std::string> command = {"env"};
    // "-u DISPLAY" is split into the two words "-u" and "DISPLAY".
    for (const auto& e : env)  // env takes its options before the assignments
      if (e.rfind("-u ", 0) == 0) command.insert(command.end(), {"-u", e.substr(3)});
    for (const auto& e : env)
      if (e.rfind("-u ", 0) != 0) command.push_back(e);
    // The first word that is neither an option nor an assignment is what `env` runs, so the binary
    // has to follow them all.
    command.push_back(KESTRO_BINARY);
    command.insert(command.end(), args.begin(), args.end());
    return command;
  }

  // Starts the binary in the background (output to out.txt and err.txt); returns its process id.
  pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const {
    // argv points into these strings without owning them, so `command` must stay alive and
    // unchanged until the spawn.
    auto command = Command(args, env);
    std::vector<char*> argv;
    for (auto& a : command) argv.push_back(a.data());
    // The argument list has to end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Both files are emptied at each start, so a second run in one test overwrites the output of
    // the first.
    posix_spawn_file_actions_addopen(&actions, 1, Path("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, Path("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // `env` is looked up in PATH and then replaces itself with the game, so the process id is the
    // game's own and a signal sent to it reaches the game.
    const int spawned = posix_spawnp(&pid, "env", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
  }

  // Waits for the process to end (killing it after `limit`); its exit status, or -1 when killed.
  static int Wait(pid_t pid, std::chrono::seconds limit = 60s) {
    // The steady clock is not moved by changes of the system time, so the limit holds.
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG, 0 means the process is still running.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      // After the kill, a blocking wait collects the process, so it is really gone when this
      // returns.
      if (std::chrono::steady_clock::now() > until) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(20ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Both output files are read after the process has ended, so they are complete.
  Result Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const {
    Result r;
    const pid_t pid = Start(args, env);
    if (pid < 0) return r;
    r.exitCode = Wait(pid);
    r.out = Read(dir_ / "out.txt");
    r.err = Read(dir_ / "err.txt");
    return r;
  }

  // Waits until the file holds `text` (or the time is up).
  static bool WaitForText(const fs::path& file, const std::string& text, std::chrono::seconds limit = 30s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      // The file is read again from the start on each try, because the game is still adding to it.
      // The process itself is not watched: if it dies early, this waits out the limit.
      if (Read(file).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  std::vector<std::string> Folders() const { return {"--data-dir", Path("data"), "--assets", Path("assets")}; }
  // The seed is fixed at 3, and the folders are the test's own.
  std::vector<std::string> Headless(std::vector<std::string> extra) const {
    std::vector<std::string> args = {"--headless", "--seed", "3"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto folders = Folders();
    args.insert(args.end(), folders.begin(), folders.end());
    return args;
  }
  // A window on the virtual display: SDL's choice of driver, as on a player's desktop.
  static std::vector<std::string> OnDisplay(const Kestro::Testing::VirtualDisplay& display) {
    // A driver forced from outside would override SDL's choice, and a Wayland session could draw
    // the window away from the X display under test.
    return {"-u SDL_VIDEODRIVER", "-u WAYLAND_DISPLAY", "DISPLAY=" + display.name};
  }

  // Counts newlines, so a last line without one is not counted.
  static int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

  // Pixel (x, y) counted from the bottom row.
  static glm::ivec3 At(const Engine::Render::Image& image, int x, int y) {
    // Images store the top row first: in a picture 1920 high, y = 40 is row 1879.
    const std::uint8_t* p = image.At(x, image.height - 1 - y);
    return {p[0], p[1], p[2]};
  }
  // Each channel is compared by itself: (240, 120, 90) is near (250, 115, 97), with differences of
  // 10, 5 and 7.
  static bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 12) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
  }
  // Call it once per test and before the run: the copy throws if the file is already there, and
  // the game finds the scene under this name in its assets.
  void AddCanvasPanel() const {
    fs::copy(fs::path(KESTRO_SOURCE_DIR) / "tests" / "app" / "fixtures" / "canvas-panel.yaml",
             dir_ / "assets" / "Templates" / "Showcase" / "canvas-panel.yaml");
  }
};

// The colour of the panel in the canvas-panel fixture.
const glm::ivec3 kCoral{250, 115, 97};
const glm::ivec3 kBlack{0, 0, 0};

// A macro rather than a function, because GTEST_SKIP returns from the function it stands in, and
// that has to be the test itself.
#define SKIP_WITHOUT(display) \
  if (!(display).running()) GTEST_SKIP() << "no virtual display: " << (display).why

// ---- no display ---------------------------------------------------------------------------

struct NoDisplayCase {
  const char* name;
  // In the form Command takes: "NAME=value" to set, "-u NAME" to remove.
  std::vector<std::string> env;
  // A part of the single line expected on stderr.
  const char* says;
};

// GoogleTest finds this by the argument's type and prints the case by name instead of by its
// bytes.
void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }

class AppNoDisplayTest : public AppDesktopTest, public ::testing::WithParamInterface<NoDisplayCase> {};

// The game is started without --headless and has to fall back by itself: exit 0, one line with the
// reason, and the frames played at normal speed.
TEST_P(AppNoDisplayTest, SaysSoInOneLineAndRunsHeadlessAtTheRealFrameRate) {
  auto args = Folders();
  args.insert(args.end(), {"--seed", "7", "--frames", "30"});
  const auto started = std::chrono::steady_clock::now();
  const auto r = Run(args, GetParam().env);
  // Start-up is included in this time, so it serves only as a lower bound: 30 frames at 60 a
  // second are 0.5 s, and 450 ms leaves some slack.
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Lines(r.err), 1) << r.err;
  EXPECT_EQ(r.err.rfind("kestro: no window (", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("running headless at 60 frames a second"), std::string::npos) << r.err;
  // 30 frames at 60 a second cannot take less than half a second; unpaced they take a few ms.
  EXPECT_GE(took, 450ms) << "the headless run keeps the real frame rate";
  const std::string log = Read(dir_ / "data" / "kestro.log");
  EXPECT_NE(log.find("headless"), std::string::npos) << log;
  EXPECT_NE(log.find("stopped after 30 frames"), std::string::npos) << log;
}

// OffscreenDriver also sets DISPLAY, so the driver alone must be enough to rule out a window.
// UnreachableDisplay names a display but asks for no particular reason in the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppNoDisplayTest,
    ::testing::Values(
        NoDisplayCase{"NoDisplayNamed", {"-u SDL_VIDEODRIVER", "-u DISPLAY", "-u WAYLAND_DISPLAY"},
                      "no X11 or Wayland display: DISPLAY and WAYLAND_DISPLAY are unset"},
        NoDisplayCase{"OffscreenDriver", {"SDL_VIDEODRIVER=offscreen", "DISPLAY=:0"}, "SDL_VIDEODRIVER=offscreen shows no window"},
        NoDisplayCase{"DummyDriver", {"SDL_VIDEODRIVER=dummy"}, "SDL_VIDEODRIVER=dummy shows no window"},
        NoDisplayCase{"UnreachableDisplay", {"-u SDL_VIDEODRIVER", "-u WAYLAND_DISPLAY", "DISPLAY=:4711"},
                      "no window ("}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- folders -------------------------------------------------------------------------------

TEST_F(AppDesktopTest, ASecondRunOnTheSameDataFolderSaysSoAndExitsOne) {
  // The folder has to exist before the test can lock it.
  fs::create_directories(dir_ / "data");
  // The test process holds the lock itself, so the game meets it from another process, just as
  // with two running games.
  Engine::Platform::FolderLock first;  // what a running game holds
  std::string error;
  ASSERT_EQ(first.Acquire(dir_ / "data", error), Engine::Platform::FolderLock::Result::Locked) << error;
  const auto r = Run(Headless({"--frames", "3"}));
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.err, "kestro: the game is already running with the data folder " + Path("data") + "\n");
  // This holds only if the lock is taken before the preferences are opened.
  EXPECT_FALSE(fs::exists(dir_ / "data" / "preferences.db")) << "the second run touches nothing";

  // The same command now succeeds, which shows that the lock, and nothing else about the folder,
  // stopped the first try.
  first.Release();
  const auto again = Run(Headless({"--frames", "3"}));
  EXPECT_EQ(again.exitCode, 0) << again.err;
}

TEST_F(AppDesktopTest, TheRunHoldsTheLockWhileItRuns) {
  // So many frames that the run cannot end before the test kills it.
  const pid_t pid = Start(Headless({"--frames", "100000000"}));
  ASSERT_GT(pid, 0);
  // Once this line is in the log, the game is expected to hold the lock.
  ASSERT_TRUE(WaitForText(dir_ / "data" / "kestro.log", "kestro starting")) << Read(dir_ / "err.txt");
  Engine::Platform::FolderLock second;
  std::string error;
  EXPECT_EQ(second.Acquire(dir_ / "data", error), Engine::Platform::FolderLock::Result::Busy);
  ::kill(pid, SIGKILL);
  // The process must be collected before the next Acquire, or it might still be holding the lock.
  Wait(pid);
  // The same object is tried again, so an Acquire that returned Busy must leave it usable.
  EXPECT_EQ(second.Acquire(dir_ / "data", error), Engine::Platform::FolderLock::Result::Locked)
      << "the lock goes with the process, however it ends";
}

TEST_F(AppDesktopTest, TheLogIsWrittenWhileTheGameRuns) {
  const pid_t pid = Start(Headless({"--frames", "100000000"}));
  ASSERT_GT(pid, 0);
  const bool written = WaitForText(dir_ / "data" / "kestro.log", "kestro starting");
  int status = 0;
  // Asked before the kill: text found after the game had ended would say nothing about writing
  // during the run. The checks come after the kill, so a failed one leaves no game behind.
  const bool stillRunning = ::waitpid(pid, &status, WNOHANG) == 0;
  ::kill(pid, SIGKILL);
  Wait(pid);
  EXPECT_TRUE(stillRunning) << "the run was checked before it ended";
  EXPECT_TRUE(written) << Read(dir_ / "data" / "kestro.log");
}

TEST_F(AppDesktopTest, PreferencesGoToTheDataHomeAndTheLogToTheStateHome) {
  const fs::path home = dir_ / "home";
  // --data-dir is left out, so the game must work out its folders from the environment.
  const auto r = Run({"--headless", "--seed", "3", "--frames", "3", "--assets", Path("assets")},
                     {"HOME=" + home.string(), "XDG_DATA_HOME=" + Path("xdata"), "XDG_STATE_HOME=" + Path("xstate")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "xdata" / "kestro" / "preferences.db"));
  EXPECT_NE(Read(dir_ / "xstate" / "kestro" / "kestro.log").find("stopped after 3 frames"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "xdata" / "kestro" / "kestro.log"));

  // With both variables unset, the XDG defaults under HOME apply: .local/share for data and
  // .local/state for state.
  const auto defaults = Run({"--headless", "--seed", "3", "--frames", "3", "--assets", Path("assets")},
                            {"HOME=" + home.string(), "-u XDG_DATA_HOME", "-u XDG_STATE_HOME"});
  ASSERT_EQ(defaults.exitCode, 0) << defaults.err;
  EXPECT_TRUE(fs::exists(home / ".local" / "share" / "kestro" / "preferences.db"));
  EXPECT_TRUE(fs::exists(home / ".local" / "state" / "kestro" / "kestro.log"));
}

TEST_F(AppDesktopTest, AShowcaseLeavesThePlayersDataAlone) {
  const fs::path home = dir_ / "home";
  const auto r = Run({"--headless", "--scene", "showcase", "--frames", "3", "--assets", Path("assets")},
                     {"HOME=" + home.string(), "-u XDG_DATA_HOME", "-u XDG_STATE_HOME"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The whole share folder is checked, so a stray file outside the game's own folder would be
  // noticed too.
  EXPECT_FALSE(fs::exists(home / ".local" / "share")) << "no data folder, no preferences, no lock";
  EXPECT_NE(Read(home / ".local" / "state" / "kestro" / "kestro-scene.log").find("stopped after 3 frames"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(home / ".local" / "state" / "kestro" / "kestro.log")) << "the game's log is the game's";

  // Unless --data-dir says where.
  const auto named = Run({"--headless", "--scene", "showcase", "--frames", "3", "--assets", Path("assets"),
                          "--data-dir", Path("data")});
  ASSERT_EQ(named.exitCode, 0) << named.err;
  EXPECT_TRUE(fs::exists(dir_ / "data" / "kestro.log"));
}

// ---- screenshots and scripts ----------------------------------------------------------------

TEST_F(AppDesktopTest, SeveralScreenshotsInOneRunEachTakeTheirFrame) {
  AddCanvasPanel();
  // Each option is "frame:path". Frames count from 0, so with four frames, frame 3 is the last
  // one.
  const auto r = Run(Headless({"--scene", "canvas-panel", "--frames", "4", "--screenshot", "1:" + Path("one.png"),
                               "--screenshot", "3:" + Path("three.png")}));
  // Pictures need an OpenGL context even without a window. Just this one failure is skipped; any
  // other exit code or message still fails the test.
  if (r.exitCode == 1 && r.err.find("no off-screen GL context") != std::string::npos)
    GTEST_SKIP() << "no OpenGL context can be made here: " << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* name : {"one.png", "three.png"}) {
    const auto image = Engine::Render::Image::LoadPng(Path(name));
    EXPECT_EQ(image.width, 1080) << name;
    EXPECT_EQ(image.height, 1920) << name;
    // The point (40, 40) from the lower-left corner lies well inside the panel.
    EXPECT_TRUE(Near(At(image, 40, 40), kCoral)) << name;
  }
}

TEST_F(AppDesktopTest, ScriptLinesAfterTheLastFrameGiveOneWarning) {
  Write("late.script", "1 tap 10 10\n# the run ends at frame 9\n10 key space\n20 tap 5 5\n");
  const auto r = Run(Headless({"--frames", "10", "--script", Path("late.script")}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "kestro: warning: " + Path("late.script") +
                       ":3: input at frame 10 comes after the last frame (9) and is never played (2 such lines)\n");
}

// The other side of the boundary: frame 9 is the last of ten and its input is played, so stderr
// stays empty.
TEST_F(AppDesktopTest, ATapOnTheLastFrameIsNoWarning) {
  Write("edge.script", "9 tap 10 10\n");
  const auto r = Run(Headless({"--frames", "10", "--script", Path("edge.script")}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

// ---- the back key -----------------------------------------------------------------------------

TEST_F(AppDesktopTest, ASecondEscapeClosesTheQuitPopup) {
  // The first run of a fresh data folder shows the menu by frame 200.
  Write("back.script", "200 key escape\n260 key escape\n");
  const auto r = Run(Headless({"--frames", "300", "--script", Path("back.script"), "--trace", Path("trace.jsonl")}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string trace = Read(dir_ / "trace.jsonl");
  // The search text starts at the record's opening brace and includes the frame, so the popup must
  // appear in the very frame of the key press.
  const auto shown = trace.find(R"({"frame":200,"event":"QuitPopupShown")");
  const auto hidden = trace.find(R"({"frame":260,"event":"QuitPopupHidden")");
  ASSERT_NE(shown, std::string::npos) << "the first Escape opens the popup";
  ASSERT_NE(hidden, std::string::npos) << "the second closes it";
  // The first and last match are the same place, so the event occurs at most once; with no match
  // at all, both are npos and equal too.
  EXPECT_EQ(trace.find("\"event\":\"ApplicationFinished\""), trace.rfind("\"event\":\"ApplicationFinished\""));
  EXPECT_GT(trace.find(R"({"frame":299,)"), hidden) << "the game goes on to the last frame";
}

// ---- a real window on a virtual display ------------------------------------------------------

TEST_F(AppDesktopTest, AWindowedRunKeepsStderrForWhatThePlayerMustRead) {
  Kestro::Testing::VirtualDisplay display(1080, 1920);
  SKIP_WITHOUT(display);
  auto args = Folders();
  // --mute is left out on purpose here: the sound libraries must start for their messages to be
  // tested.
  args.insert(args.end(), {"--seed", "3", "--frames", "20"});
  const auto r = Run(args, OnDisplay(display));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "") << "no library chatter (sound, Wayland) on stderr";
  const std::string log = Read(dir_ / "data" / "kestro.log");
  EXPECT_NE(log.find("window x11"), std::string::npos) << log;
  // A machine with sound may log no such line; one without it may log it once, but not twice.
  const auto first = log.find("no output device");
  if (first != std::string::npos) {
    EXPECT_EQ(log.find("no output device", first + 1), std::string::npos) << log;
  }
  EXPECT_EQ(log.find("no sound device"), std::string::npos) << "said once, by the audio system: " << log;
}

struct ScreenCase {
  const char* name;
  int width, height;       // the virtual screen
  // Each is the width of one bar; the opposite side has an equal one.
  int barLeft, barBottom;  // the bars around the 9:16 picture, in pixels
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class AppFullscreenTest : public AppDesktopTest, public ::testing::WithParamInterface<ScreenCase> {};

// Compares single pixels of a screenshot with where the 9:16 picture should lie, so an error in
// scaling or in centring shows up as a wrong colour at a known place.
TEST_P(AppFullscreenTest, FillsTheScreenWithThePortraitPictureBetweenBars) {
  const auto& c = GetParam();
  Kestro::Testing::VirtualDisplay display(c.width, c.height);
  SKIP_WITHOUT(display);
  AddCanvasPanel();
  auto args = Folders();
  args.insert(args.end(), {"--scene", "canvas-panel", "--fullscreen", "--mute", "--frames", "4", "--screenshot",
                           "3:" + Path("full.png")});
  const auto r = Run(args, OnDisplay(display));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto image = Engine::Render::Image::LoadPng(Path("full.png"));
  ASSERT_EQ(image.width, c.width) << "the back buffer is the whole screen";
  ASSERT_EQ(image.height, c.height);
  // For 1920x1080 this gives 1920 - 2 * 656 = 608 by 1080.
  const int pictureWidth = c.width - 2 * c.barLeft, pictureHeight = c.height - 2 * c.barBottom;
  // The coral panel fills the picture's lower-left quarter: its corners mark where the picture is.
  EXPECT_TRUE(Near(At(image, c.barLeft + 4, c.barBottom + 4), kCoral)) << "the picture's lower-left corner";
  // Six pixels short of the middle on both axes: (954, 534) on the 1920x1080 screen.
  EXPECT_TRUE(Near(At(image, c.barLeft + pictureWidth / 2 - 6, c.barBottom + pictureHeight / 2 - 6), kCoral))
      << "the panel reaches the middle of the picture: the canvas is scaled to the picture, not clipped";
  // Six pixels past the middle the panel must have ended, so one stretched over the whole picture
  // fails here.
  EXPECT_FALSE(Near(At(image, c.barLeft + pictureWidth / 2 + 6, c.barBottom + 4), kCoral))
      << "and ends there";
  if (c.barLeft > 0) {
    // Sampled halfway across the bar, with a tolerance of 2 so that a dark part of the picture
    // does not pass for black.
    EXPECT_TRUE(Near(At(image, c.barLeft / 2, c.height / 2), kBlack, 2)) << "the left bar";
    EXPECT_TRUE(Near(At(image, c.width - c.barLeft / 2, c.height / 2), kBlack, 2)) << "the right bar";
    // Taken near the top, outside the panel, so the picture's own background must differ from the
    // bar.
    EXPECT_FALSE(Near(At(image, c.barLeft + 2, c.height - 2), kBlack, 2)) << "the picture starts after the bar";
  }
  if (c.barBottom > 0) {
    EXPECT_TRUE(Near(At(image, c.width / 2, c.barBottom / 2), kBlack, 2)) << "the bottom bar";
    EXPECT_TRUE(Near(At(image, c.width / 2, c.height - c.barBottom / 2), kBlack, 2)) << "the top bar";
  }
}

// On 1920x1080 the picture is 1080 * 9 / 16 = 607.5 wide, taken as 607, and the bar is 1313 / 2 =
// 656 after integer division. At 1080x2400 it is 1920 high, which leaves 240 above and below.
// 1080x1920 fits exactly and has no bars.
INSTANTIATE_TEST_SUITE_P(
    Screens, AppFullscreenTest,
    ::testing::Values(ScreenCase{"Landscape1920x1080", 1920, 1080, (1920 - 607) / 2, 0},
                      ScreenCase{"Portrait1080x1920", 1080, 1920, 0, 0},
                      ScreenCase{"TallPhone1080x2400", 1080, 2400, 0, (2400 - 1920) / 2}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef KESTRO_TESTS_HAVE_X11
// The first top-level window named "Kestro" on the display, or 0.
::Window FindKestroWindow(Display* x, ::Window parent) {
  ::Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  // On success Xlib allocates the child list, which has to be released with XFree below.
  if (!XQueryTree(x, parent, &root, &up, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    // A window without a name gives a zero result and is passed over, though its children are
    // still searched.
    if (XFetchName(x, children[i], &name) && name) {
      if (std::string(name) == "Kestro") found = children[i];
      XFree(name);
    }
    // The search goes down a level before it moves to the next sibling, so the window is also
    // found inside a frame window.
    if (!found) found = FindKestroWindow(x, children[i]);
  }
  if (children) XFree(children);
  return found;
}

struct LossCase {
  const char* name;
  bool killClient;  // the connection goes (as xkill does), else only the window (XDestroyWindow)
  // Text that the log must hold after the loss.
  const char* logged;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class AppLostWindowTest : public AppDesktopTest, public ::testing::WithParamInterface<LossCase> {};

// Losing the window must end the game as an ordinary quit: exit code 0, the log written to its end
// and no Xlib error on stderr.
TEST_P(AppLostWindowTest, IsAQuitWithTheLastLogLineWritten) {
  Kestro::Testing::VirtualDisplay display(540, 960);
  SKIP_WITHOUT(display);
  auto args = Folders();
  // No --frames here, so it is the loss of the window that has to end the run.
  args.insert(args.end(), {"--seed", "3", "--mute"});
  const pid_t pid = Start(args, OnDisplay(display));
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitForText(dir_ / "data" / "kestro.log", "window x11")) << Read(dir_ / "err.txt");
  std::this_thread::sleep_for(300ms);  // a few frames drawn

  // The test opens its own connection, so what it does to the window reaches the game from another
  // client.
  Display* x = XOpenDisplay(display.name.c_str());
  ASSERT_NE(x, nullptr);
  ::Window window = 0;
  // The window may not be there or have its name yet when the log line appears; 100 tries of 50 ms
  // allow about 5 s.
  for (int tries = 0; tries < 100 && !window; ++tries) {
    window = FindKestroWindow(x, DefaultRootWindow(x));
    if (!window) std::this_thread::sleep_for(50ms);
  }
  // The kill comes before the assertion, which leaves the test at once and would otherwise leave
  // the game running.
  if (!window) ::kill(pid, SIGKILL);
  ASSERT_NE(window, 0u) << "the game's window is on the display";
  // XKillClient makes the server close the connection of the window's owner; XDestroyWindow leaves
  // it open, and the game learns of the loss by an event.
  if (GetParam().killClient) XKillClient(x, window);
  else XDestroyWindow(x, window);
  // Waits until the server has carried out the request before the connection is closed.
  XSync(x, False);
  XCloseDisplay(x);

  // A game that misses the loss is killed after 30 s and gives -1, which fails the check below.
  const int code = Wait(pid, 30s);
  EXPECT_EQ(code, 0) << Read(dir_ / "err.txt");
  const std::string log = Read(dir_ / "data" / "kestro.log");
  EXPECT_NE(log.find(GetParam().logged), std::string::npos) << log;
  // Xlib's default error handler prints a message with these words and exits, so their absence
  // shows that the game dealt with the loss itself.
  EXPECT_EQ(Read(dir_ / "err.txt").find("X Error"), std::string::npos) << Read(dir_ / "err.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AppLostWindowTest,
    ::testing::Values(LossCase{"WindowDestroyed", false, "kestro stopped after"},
                      LossCase{"ConnectionKilled", true, "the display connection was lost; quitting"}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

}  // namespace
