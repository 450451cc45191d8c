// Bad runner data is refused before the game runs, with the file, the line and the key: tuning
// values the runner cannot run on, and a player template missing a reference.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/DataError.h"
#include "engine/io/Resources.h"
#include "game/runners/RunnerDataCheck.h"

namespace Kestro::Application {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped settings and runner templates, to break one value of.
class RunnerData : public ::testing::Test {
 protected:
  // Each test starts from a fresh copy, so a value broken by one test can't reach the next, and
  // the source tree's assets are only read.
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's directory;
    // tests within one process run in turn and reuse the same path.
    root_ = fs::path(::testing::TempDir()) / ("runner-data-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, since fs::copy reports an
    // error when the target file already exists.
    fs::remove_all(root_);
    // The directories must exist before the copies: given an existing directory as target,
    // fs::copy puts the file inside it under its own name.
    fs::create_directories(root_ / "Settings");
    fs::create_directories(root_ / "Templates" / "Characters");
    const fs::path shipped = fs::path(KESTRO_SOURCE_DIR) / "assets";
    fs::copy(shipped / "Settings" / "settings.application.yaml", root_ / "Settings");
    fs::copy(shipped / "Templates" / "Characters" / "player.yaml", root_ / "Templates" / "Characters");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Replaces the first `from` in the file by `to`; returns the line it was on.
  int Replace(const std::string& file, const std::string& from, const std::string& to) {
    // Reads the whole file into memory first, because opening it for writing below truncates it.
    std::ifstream in(root_ / file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    // Text that is absent, say after the shipped file was edited, is reported here by name; the
    // replace below then throws std::out_of_range, which ends the test.
    EXPECT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // closed before a check reads the file.
    std::ofstream(root_ / file) << s;
    return 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<long>(at), '\n'));
  }
  // Builds a new object on the temporary root at every call; the tests call it after Replace, when
  // the broken file is already in place.
  Engine::IO::Resources Resources() const { return Engine::IO::Resources(root_); }

  fs::path root_;
};

// The baseline for the cases below: the untouched copies pass, so a refusal there comes from the
// one edit made.
TEST_F(RunnerData, TheShippedDataPasses) {
  EXPECT_NO_THROW(Checks::CheckRunnerSettings(Resources()));
  EXPECT_NO_THROW(Checks::CheckRunnerTemplates(Resources()));
}

struct SettingCase {
  const char* name;
  const char* from;
  const char* to;
  // The key the error must report; for a list element it carries the zero-based index, as in
  // "characterRespawnBackwardOffset[2]" for the third number.
  const char* key;
};
// RunnerData already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadSetting : public RunnerData, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(BadSetting, IsRefusedWithFileLineAndKey) {
  const SettingCase& c = GetParam();
  const int line = Replace("Settings/settings.application.yaml", c.from, c.to);
  try {
    Checks::CheckRunnerSettings(Resources());
    // Reached only when the check throws nothing. An exception of another type isn't caught here,
    // and GoogleTest reports it as a failure.
    FAIL() << "accepted " << c.to;
  } catch (const Engine::IO::DataError& e) {
    EXPECT_EQ(e.line(), line);
    EXPECT_EQ(e.key(), c.key);
    EXPECT_NE(std::string(e.what()).find("settings.application.yaml:" + std::to_string(line) + ": key \"" + c.key + "\""),
              std::string::npos)
        << e.what();
  }
}

// Each `from` must match the shipped file's text exactly, spacing included, and its first
// occurrence must be the setting itself, so changing a shipped value means changing its cases
// here. The names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, BadSetting,
    ::testing::Values(SettingCase{"ZeroRunningSpeed", "characterSpeedZMax: 0.22", "characterSpeedZMax: 0", "characterSpeedZMax"},
                      SettingCase{"NegativeRunningSpeed", "characterSpeedZMax: 0.22", "characterSpeedZMax: -0.2",
                                  "characterSpeedZMax"},
                      SettingCase{"ZeroChargeTime", "characterStickChargeTimeMax: 0.6", "characterStickChargeTimeMax: 0",
                                  "characterStickChargeTimeMax"},
                      SettingCase{"NegativeChargeTime", "characterStickChargeTimeMax: 0.6",
                                  "characterStickChargeTimeMax: -1", "characterStickChargeTimeMax"},
                      SettingCase{"UpwardGravity", "characterGravity: -0.011", "characterGravity: 0.011", "characterGravity"},
                      SettingCase{"NoRespawnDistance", "characterRespawnBackwardOffset: [0, 1.0, 10.0]",
                                  "characterRespawnBackwardOffset: [0, 1.0, 0]", "characterRespawnBackwardOffset[2]"},
                      // Values of the right type that stalled the game.
                      SettingCase{"TrackLaidAMillionAhead", "generationBlocksDistance: 120",
                                  "generationBlocksDistance: 1e6", "generationBlocksDistance"},
                      SettingCase{"BackwardAcceleration", "characterForwardAcceleration: 0.005",
                                  "characterForwardAcceleration: -1e6", "characterForwardAcceleration"},
                      SettingCase{"RespawnFarBehind", "characterRespawnBackwardOffset: [0, 1.0, 10.0]",
                                  "characterRespawnBackwardOffset: [0, 1.0, 1e30]", "characterRespawnBackwardOffset[2]"},
                      SettingCase{"PullBackThatNeverSettles", "characterSpeedModificationNormalizingFactor: 0.02",
                                  "characterSpeedModificationNormalizingFactor: 1e6",
                                  "characterSpeedModificationNormalizingFactor"},
                      SettingCase{"NoLevelsPerLocation", "levelsPerLocation: 10", "levelsPerLocation: 0", "levelsPerLocation"},
                      SettingCase{"NoPlaceWins", "placeToWinMin: 1", "placeToWinMin: -5", "placeToWinMin"},
                      SettingCase{"NoSkinShares", "skinPercentsForPlace: [25, 15, 10]", "skinPercentsForPlace: []",
                                  "skinPercentsForPlace"},
                      SettingCase{"NoBotNames", "botNames: [Mia, Leo, Zoe, Max, Ava, Kai, Nora, Finn, Ivy, Theo]",
                                  "botNames: []", "botNames"},
                      SettingCase{"NoFieldOfView", "cameraGameFov: 60", "cameraGameFov: 0", "cameraGameFov"},
                      SettingCase{"EndlessIndent", "blocksIndent: 4.0", "blocksIndent: 1e30", "blocksIndent"},
                      SettingCase{"KeyGapUpsideDown", "levelsWithKeysFrequencyMax: 4", "levelsWithKeysFrequencyMax: 1",
                                  "levelsWithKeysFrequencyMax"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReferenceCase {
  const char* name;
  // Includes the leading spaces, and must match the template's line through to its end.
  const char* line;  // the template line taken out
};
class MissingReference : public RunnerData, public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(MissingReference, IsRefusedWithTheTemplatesFileLineAndKey) {
  const std::string removed = GetParam().line;
  // Taking the newline out as well removes the line completely instead of leaving a blank one. The
  // returned number is dropped, since the line it names is gone.
  Replace("Templates/Characters/player.yaml", removed + "\n", "");
  // Cuts the key out from the first non-space up to the first colon: in "      stickSpawner: {ref:
  // hands}" these are at 6 and 18, so 12 characters remain, "stickSpawner". The colon inside the
  // braces comes later and doesn't matter.
  const std::string ref = removed.substr(removed.find_first_not_of(' '), removed.find(':') - removed.find_first_not_of(' '));
  try {
    Checks::CheckRunnerTemplates(Resources());
    FAIL() << "accepted a template without " << ref;
  } catch (const Engine::IO::DataError& e) {
    EXPECT_EQ(e.key(), "Kestro.Application.Entities.Player.Player." + ref);
    EXPECT_NE(std::string(e.what()).find("Templates/Characters/player.yaml:"), std::string::npos) << e.what();
    // A missing key has no line of its own to compare with, so any positive line number is
    // accepted.
    EXPECT_GT(e.line(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(References, MissingReference,
                         ::testing::Values(ReferenceCase{"StickSpawner", "      stickSpawner: {ref: hands}"},
                                           ReferenceCase{"Animator", "      animator: {ref: Figure}"},
                                           ReferenceCase{"Collider", "      collider: {ref: .}"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kestro::Application
