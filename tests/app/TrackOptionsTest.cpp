// The app's track options: --check-levels reports every shipped level and exits 0, and exits 1
// naming the file of a broken one; --location starts the game in that location.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/Boot.h"
#include "tests/app/RunFolder.h"

namespace {

// Each test starts the built program as a child process, through the shell, against the asset copy
// that the base fixture makes, so a broken file stays within its own test.
class TrackOptions : public Kestro::Testing::RunFolder {
 protected:
  struct Result {
    // Stays -1 unless the command exited normally, so it matches none of the codes 0, 1 and 2 that
    // the tests expect.
    int exitCode = -1;
    std::string out, err;
  };
  // Builds one shell command line and waits for it to end. The single quotes keep spaces in paths
  // intact, so an argument must not hold a single quote itself.
  Result Run(const std::vector<std::string>& args) const {
    std::string command = std::string("'") + KESTRO_BINARY + "'";
    for (const auto& a : args) command += " '" + a + "'";
    // std::system hands back only a status, so both streams go to files in the run folder and are
    // read afterwards. A second Run in the same test overwrites them. The empty standard input
    // keeps the program from waiting on a terminal.
    command += " >'" + Path("out.txt") + "' 2>'" + Path("err.txt") + "' </dev/null";
    const int status = std::system(command.c_str());
    Result r;
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.out = Read(dir_ / "out.txt");
    r.err = Read(dir_ / "err.txt");
    return r;
  }
};

TEST_F(TrackOptions, CheckLevelsReportsEveryShippedLevel) {
  const Result r = Run({"--check-levels", "--assets", Path("assets")});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("GenerationData/Levels/level_000 (position 0): length "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("levels checked, no errors"), std::string::npos) << r.out;
}

TEST_F(TrackOptions, CheckLevelsExitsWithOneNamingTheBrokenFile) {
  const auto block = dir_ / "assets" / "GenerationData" / "Blocks" / "Track" / "flat20.yaml";
  std::string text = Read(block);
  // 22 is the length of the text being replaced. If the block no longer contains it, find gives
  // npos and replace throws, which fails the test here.
  text.replace(text.find("meshName: slab20_loc_0"), 22, "meshName: slab21_loc_0");
  // The temporary stream is flushed and closed at the end of this statement, before the program
  // reads the file.
  std::ofstream(block) << text;
  const Result r = Run({"--check-levels", "--assets", Path("assets")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("flat20.yaml: key \"staticGenerationElementsData[0].meshName\""), std::string::npos) << r.out;
}

TEST_F(TrackOptions, CheckLevelsRefusesARingBlockWhereNoRingIsLaid) {
  // Level 15's ring gate moved from block 6 (a multiple of 3) to block 5, where the ring rule lays
  // no ring: the player would never see it.
  const auto level = dir_ / "assets" / "GenerationData" / "Levels" / "level_015.yaml";
  std::string text = Read(level);
  const std::string before = "gap_wide, slope_up, flat10, ring_gate,";
  ASSERT_NE(text.find(before), std::string::npos) << "the test's level changed";
  // Both strings hold the same four names, so the number of blocks stays the same and just the two
  // neighbours trade places.
  text.replace(text.find(before), before.size(), "gap_wide, slope_up, ring_gate, flat10,");
  std::ofstream(level) << text;
  const Result r = Run({"--check-levels", "--assets", Path("assets")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("level_015 (position 15): data[5] (assets/GenerationData/Blocks/Obstacles/ring_gate.yaml): its 1 "
                       "ring(s) are never laid"),
            std::string::npos)
      << r.out;
}

TEST_F(TrackOptions, LocationStartsTheGameInThatLocation) {
  const Result r = Run({"--headless", "--seed", "3", "--data-dir", Path("data"), "--assets", Path("assets"),
                        "--location", "2:1", "--frames", "200", "--trace", Path("trace.jsonl")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Of "2:1" the trace check covers the location, 2; splitting off the scheme is covered by the
  // LocationChoice cases.
  EXPECT_NE(Read(dir_ / "trace.jsonl").find(R"("event":"LocationChanged","args":[2])"), std::string::npos);
}

TEST_F(TrackOptions, ABadLocationIsAUsageError) {
  for (const char* bad : {"x", "1:", ":1", "-1", "1:2:3"}) {
    const Result r = Run({"--location", bad});
    // A usage error has its own code, 2, apart from the 1 that a failed level check gives.
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_NE(r.err.find("--location"), std::string::npos) << r.err;
  }
}

struct ChoiceCase {
  const char* text;
  bool valid;
  std::int32_t location;
  // -1 stands for a text without a scheme, which keeps "2" apart from "2:0". In invalid cases
  // neither number is compared.
  std::int32_t scheme;
};

class LocationChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(LocationChoice, IsALocationAndAnOptionalScheme) {
  const ChoiceCase& c = GetParam();
  const auto choice = Kestro::Application::ParseLocationChoice(c.text);
  // Has to be an ASSERT: after it, an empty choice can just mean an expected refusal, and the
  // values below are read from a filled one.
  ASSERT_EQ(choice.has_value(), c.valid) << c.text;
  if (!choice) return;
  EXPECT_EQ(choice->location, c.location);
  EXPECT_EQ(choice->scheme, c.scheme);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocationChoice,
                         testing::Values(ChoiceCase{"2", true, 2, -1}, ChoiceCase{"1:0", true, 1, 0},
                                         ChoiceCase{"12:3", true, 12, 3}, ChoiceCase{"", false, 0, 0},
                                         ChoiceCase{"a", false, 0, 0}, ChoiceCase{"1:", false, 0, 0},
                                         ChoiceCase{"1:b", false, 0, 0}, ChoiceCase{"-2", false, 0, 0}));

}  // namespace
