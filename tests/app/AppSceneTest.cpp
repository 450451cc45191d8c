// The built binary with a display or without: settings errors, templates shown with --scene, and
// screenshots of what the player sees (the 3D scene with the canvas over it).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "tests/app/RunFolder.h"
#include "tests/app/VirtualDisplay.h"

namespace fs = std::filesystem;

namespace {

// Checks the game mostly from outside: a test edits or adds files in its own run folder, starts
// the binary through a shell with a fixed seed, and judges the exit code, the stderr text and the
// files the run leaves. Picture tests then load the saved PNG and compare pixels, and they skip
// when the run reports that no OpenGL context can be made. Replay tests wipe the data folder
// before each run, because saved state would carry over into the next one. The last test builds
// the App in this process instead, since it needs a component of its own in the world.
class AppSceneTest : public Kestro::Testing::RunFolder {
 protected:
  // The base SetUp has to run first, because the copy goes into the folder tree under dir_. The
  // copied file's stem is the name that --scene canvas-panel looks up.
  void SetUp() override {
    RunFolder::SetUp();
    fs::copy(fs::path(KESTRO_SOURCE_DIR) / "tests" / "app" / "fixtures" / "canvas-panel.yaml",
             dir_ / "assets" / "Templates" / "Showcase" / "canvas-panel.yaml");
  }

  struct Result {
    // Stays -1 when the process did not exit normally, so it matches neither the 0 nor the 1 the
    // tests expect.
    int exitCode = -1;
    std::string err;
  };

  // Headless runs draw their screenshots through SDL's offscreen driver; a windowed run needs a
  // display (a virtual one, `display` = ":N").
  Result Run(std::vector<std::string> args, bool headless = true, const std::string& display = "") const {
    // With a display, both variables are unset so that SDL neither keeps an inherited driver nor
    // picks the desktop's Wayland session instead of the given X display.
    const std::string video = display.empty() ? "SDL_VIDEODRIVER=offscreen"
                                              : "-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=" + display;
    std::string command = "env " + video + " SDL_AUDIODRIVER=dummy '" + std::string(KESTRO_BINARY) + "'";
    if (headless) args.insert(args.begin(), "--headless");
    // These come after the test's own arguments, so an option that takes a value must already have
    // it in args.
    args.insert(args.end(), {"--seed", "5", "--data-dir", Path("data"), "--assets", Path("assets")});
    // Single quotes keep spaces inside one argument; an argument must not contain a single quote
    // itself.
    for (const auto& a : args) command += " '" + a + "'";
    command += " >/dev/null 2>'" + Path("err.txt") + "' </dev/null";
    const int status = std::system(command.c_str());
    Result r;
    // system() gives a wait status, not the exit code: an exit with 1 arrives as 256 on Linux, and
    // WEXITSTATUS turns it back into 1.
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.err = Read(dir_ / "err.txt");
    return r;
  }

  // Pixel (x, y) counted from the bottom row, as canvas and screen coordinates go.
  static glm::ivec3 At(const Engine::Render::Image& image, int x, int y) {
    // Image rows count from the top, so y is flipped: in a picture 1920 high, y = 1900 reads row
    // 19 and y = 0 reads row 1919.
    const std::uint8_t* p = image.At(x, image.height - 1 - y);
    return {p[0], p[1], p[2]};
  }
  // The tolerance applies to each channel by itself, not to the sum: with 12, a red of 184 matches
  // 172 to 196, whatever the other two channels do within their own limits.
  static bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 12) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
  }

};

// The camera's pale sky and the fixture's colours, 0..255.
const glm::ivec3 kSky{184, 224, 247};
// Coral is the panel and mint the square on it. These two and the sky differ from each other by at
// least 66 in red, so with a tolerance of 12 no pixel can match two of them.
const glm::ivec3 kCoral{250, 115, 97};
const glm::ivec3 kMint{115, 209, 168};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper. Any other failure with exit code 1 falls through to the test's own
// assertions. The argument is evaluated several times, so pass a variable and not a call to Run.
#define SKIP_WITHOUT_GL(result)                                                              \
  if ((result).exitCode == 1 && (result).err.find("no off-screen GL context") != std::string::npos) \
  GTEST_SKIP() << "no OpenGL context can be made on this machine: " << (result).err

struct SettingsCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  const char* from;  // replaced in assets/Settings/settings.yaml
  const char* to;
  // A part of the error line that has to appear, not the whole line.
  const char* mentions;
};

// GoogleTest finds this by argument type and prints the case's name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

// The fixture already brings in testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class AppBadSettingsTest : public AppSceneTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(AppBadSettingsTest, RefusesToStartWithOneLineNamingTheFileLineAndKey) {
  const auto& c = GetParam();
  std::string text = Read(dir_ / "assets/Settings/settings.yaml");
  const auto at = text.find(c.from);
  // Stops here if the shipped settings no longer hold the text; otherwise the run would start with
  // unedited settings and fail for a misleading reason.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::string(c.from).size(), c.to);
  Write("assets/Settings/settings.yaml", text);

  const auto r = Run({"--frames", "3"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // rfind with position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(r.err.rfind("kestro: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppBadSettingsTest,
    ::testing::Values(
        SettingsCase{"WrongKindOfValue", "isEnableByDefault: true", "isEnableByDefault: maybe",
                     "assets/Settings/settings.yaml:6: key \"audio.sound.isEnableByDefault\": expected true or false"},
        SettingsCase{"BrokenYaml", "products: []", "products: [", "assets/Settings/settings.yaml:"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppSceneTest, RefusesARunnerSpeedOfZeroWithOneLineNamingTheFileLineAndKey) {
  std::string text = Read(dir_ / "assets/Settings/settings.application.yaml");
  const auto at = text.find("characterSpeedZMax: 0.22");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::string("characterSpeedZMax: 0.22").size(), "characterSpeedZMax: 0");
  Write("assets/Settings/settings.application.yaml", text);
  const auto r = Run({"--frames", "3"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("assets/Settings/settings.application.yaml:10: key \"characterSpeedZMax\": expected a number above 0 and at most 5, found 0"),
            std::string::npos)
      << r.err;
}

TEST_F(AppSceneTest, TheShowcaseScreenshotShowsTheTrackUnderTheSky) {
  // Frames count from 0, so a picture of frame 30 needs a run of at least 31 frames.
  const auto r = Run({"--scene", "showcase", "--frames", "31", "--screenshot", "30:" + Path("shot.png")});
  SKIP_WITHOUT_GL(r);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto image = Engine::Render::Image::LoadPng(Path("shot.png"));
  ASSERT_EQ(image.width, 1080);
  ASSERT_EQ(image.height, 1920);
  EXPECT_TRUE(Near(At(image, 540, 1900), kSky)) << "the sky at the top";
  // Judges the hue rather than an exact colour: green must beat red by more than 40 and also beat
  // blue.
  const glm::ivec3 track = At(image, 540, 60);
  EXPECT_GT(track.y, track.x + 40) << "mint track at the bottom";
  EXPECT_GT(track.y, track.z);
  // Samples every eighth pixel both ways, 135 x 240 = 32400 points, and wants more than a third of
  // them, 10800, to differ from the sky.
  int scene = 0;
  for (int y = 0; y < image.height; y += 8)
    for (int x = 0; x < image.width; x += 8) scene += Near(At(image, x, y), kSky) ? 0 : 1;
  EXPECT_GT(scene, (image.width / 8) * (image.height / 8) / 3) << "most of the lower screen is scene";
}

// The lines the game logs about where each runner ended, in order.
std::string RunnerEnds(const std::string& log) {
  // Returns an empty string when no line matches, so callers check for that before comparing two
  // results: two empty ones would be equal.
  std::istringstream in(log);
  std::string line, ends;
  while (std::getline(in, line))
    if (line.find("runner ") != std::string::npos && line.find(" ended at ") != std::string::npos) ends += line + "\n";
  return ends;
}

TEST_F(AppSceneTest, TheSameSeedAndInputGiveTheSameTraceByteForByte) {
  Write("play.script", "200 tap 540 560\n230 down 540 900\n240 up 540 900\n");
  std::string traces[2], ends[2];
  for (int i = 0; i < 2; ++i) {
    // The folder also holds the log, so RunnerEnds sees only the lines of this run.
    fs::remove_all(dir_ / "data");  // both runs start from a fresh install
    const auto r = Run({"--frames", "300", "--script", Path("play.script"), "--trace", Path("trace.jsonl")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    traces[i] = Read(dir_ / "trace.jsonl");
    ends[i] = RunnerEnds(Read(dir_ / "data" / "kestro.log"));
  }
  // Without this check, two runs that both stopped short of the game would still compare equal.
  EXPECT_NE(traces[0].find("\"event\":\"GameState\""), std::string::npos) << "the run reached the game";
  EXPECT_EQ(traces[0], traces[1]);
  EXPECT_NE(ends[0], "") << "the player's runner is in the log";
  EXPECT_EQ(ends[0], ends[1]) << "the runners ended at the same places";
}

// A run played on the runner sandbox (vaults, a held key, a tap) recorded with --record and played
// back with --script: the same events byte for byte and the runner at the same place.
TEST_F(AppSceneTest, ARecordedRunPlaysBackToTheSameTraceAndTheSamePlace) {
  Write("play.script",
        "230 down 540 900\n262 up 540 900\n300 keydown space\n318 keyup space\n360 tap 500 800\n"
        "420 down 540 900\n421 move 560 880\n440 up 560 880\n");
  const std::vector<std::string> scene = {"--scene", "runner-sandbox", "--frames", "600", "--trace", Path("trace.jsonl")};
  // Results come back through references because ASSERT_EQ needs a function returning void. A
  // failed assertion leaves only this lambda, and the test goes on.
  auto run = [&](const std::vector<std::string>& extra, std::string& trace, std::string& ends) {
    // The trace and the recorded script lie outside data, so the recording survives for the second
    // run.
    fs::remove_all(dir_ / "data");
    std::vector<std::string> args = scene;
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = Run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    trace = Read(dir_ / "trace.jsonl");
    ends = RunnerEnds(Read(dir_ / "data" / "kestro.log"));
  };
  std::string played, playedEnds, replayed, replayedEnds;
  run({"--script", Path("play.script"), "--record", Path("record.script")}, played, playedEnds);
  const std::string record = Read(dir_ / "record.script");
  // The recording must keep the frame numbers and the coordinates, or the replay would drift from
  // the original run.
  EXPECT_NE(record.find("300 keydown space"), std::string::npos) << record;
  EXPECT_NE(record.find("421 move 560 880"), std::string::npos) << record;
  run({"--script", Path("record.script")}, replayed, replayedEnds);
  EXPECT_NE(played.find("\"event\":\"CharacterStickGroundHit\""), std::string::npos) << "the runner vaulted";
  EXPECT_EQ(played, replayed);
  EXPECT_NE(playedEnds, "");
  EXPECT_EQ(playedEnds, replayedEnds);
}

TEST_F(AppSceneTest, LabelsAreDrawnWithTheBundledFont) {
  const auto r = Run({"--scene", "ui-showcase", "--frames", "3", "--screenshot", "1:" + Path("shot.png")});
  SKIP_WITHOUT_GL(r);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto image = Engine::Render::Image::LoadPng(Path("shot.png"));
  // The cream panel (800 x 400 around 540, 1310) carries the dark title "Level 1".
  const glm::ivec3 cream{255, 242, 217};
  // The panel spans x 140 to 940 and y 1110 to 1510; the loops stay 20 pixels inside it and read
  // every second pixel, 380 x 180 = 68400 points. A point is ink when its channels sum to less
  // than 200, while cream sums to 714, so the pale edges of letters count as neither.
  int ink = 0, paper = 0;
  for (int y = 1130; y < 1490; y += 2)
    for (int x = 160; x < 920; x += 2) {
      const glm::ivec3 c = At(image, x, y);
      if (c.x + c.y + c.z < 200) ++ink;
      else if (Near(c, cream, 20)) ++paper;
    }
  EXPECT_GT(paper, 20000) << "the panel is there";
  EXPECT_GT(ink, 1500) << "the title's letters are drawn on it";
}

TEST_F(AppSceneTest, ACanvasTemplateIsLaidOutAndDrawnOverTheScene) {
  const auto r = Run({"--scene", "canvas-panel", "--frames", "3", "--screenshot", "1:" + Path("shot.png")});
  SKIP_WITHOUT_GL(r);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto image = Engine::Render::Image::LoadPng(Path("shot.png"));
  ASSERT_EQ(image.width, 1080);
  ASSERT_EQ(image.height, 1920);
  // The panel fills the lower-left quarter, the 200-unit square sits at its centre.
  EXPECT_TRUE(Near(At(image, 40, 40), kCoral));
  EXPECT_TRUE(Near(At(image, 500, 900), kCoral));
  EXPECT_TRUE(Near(At(image, 270, 480), kMint));
  // The square reaches 100 units from its centre at (270, 480), so 90 away is still mint and 110
  // away is the panel again.
  EXPECT_TRUE(Near(At(image, 270 + 90, 480 + 90), kMint));
  EXPECT_TRUE(Near(At(image, 270 + 110, 480), kCoral)) << "the square is 200 units wide";
  EXPECT_TRUE(Near(At(image, 560, 40), kSky)) << "right of the panel: the added camera's sky";
  EXPECT_TRUE(Near(At(image, 40, 980), kSky)) << "above the panel";
}

TEST_F(AppSceneTest, AWindowedRunSavesTheWindowsPicture) {
  Kestro::Testing::VirtualDisplay display(1080, 1920);
  if (!display.running()) GTEST_SKIP() << "no virtual display: " << display.why;
  // A quarter of the 1080 x 1920 canvas in each direction: the panel's centre (270, 480) lands at
  // about (67, 120), and the panel ends at x = 135 and y = 240.
  const auto r = Run({"--scene", "canvas-panel", "--frames", "3", "--width", "270", "--height", "480", "--mute",
                      "--screenshot", "2:" + Path("shot.png")},
                     false, display.name);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto image = Engine::Render::Image::LoadPng(Path("shot.png"));
  ASSERT_EQ(image.width, 270);
  ASSERT_EQ(image.height, 480);
  EXPECT_TRUE(Near(At(image, 10, 10), kCoral)) << "the canvas scales with the window";
  EXPECT_TRUE(Near(At(image, 67, 120), kMint));
  EXPECT_TRUE(Near(At(image, 200, 400), kSky));
}

TEST_F(AppSceneTest, ABrokenTemplateNamesItsFileLineAndKey) {
  Write("assets/Templates/Showcase/broken.yaml",
        "name: Broken\nchildren:\n  - name: Box\n    components:\n      - MeshRenderer:\n          mesh: no-such-mesh\n");
  const auto r = Run({"--scene", "broken", "--frames", "2"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("broken.yaml:6"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no-such-mesh"), std::string::npos) << r.err;
}

class QuitAtOnce : public Engine::Behaviour {
 public:
  // Asks to quit in its first update, so the run ends after one frame.
  void Update() override { world().RequestQuit(); }
};

TEST_F(AppSceneTest, AScreenshotThatTheRunEndsBeforeIsAnError) {
  Kestro::AppOptions options;
  options.headless = true;
  options.seed = 1;
  options.dataDir = Path("data");
  options.assets = Path("assets");
  // No frame limit is set, so it is the quitter that ends the run, well before frame 5.
  options.screenshots = {Kestro::ScreenshotRequest{5, Path("shot.png")}};
  Kestro::App app(options, [](Kestro::AppContext& c) { c.world.CreateObject("quitter").AddComponent<QuitAtOnce>(); });
  ::testing::internal::CaptureStderr();
  const int code = app.Run();
  const std::string err = ::testing::internal::GetCapturedStderr();
  // There is no Result here to hand to SKIP_WITHOUT_GL, so the same message is looked for in the
  // captured text.
  if (err.find("no off-screen GL context") != std::string::npos) GTEST_SKIP() << err;
  EXPECT_EQ(code, 1) << err;
  EXPECT_NE(err.find("--screenshot: the run ended after 1 frames, before frame 5"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir_ / "shot.png"));
}

}  // namespace
