// The include direction of the whole source tree, checked on every test run:
//   engine <- framework <- game core <- flow <- gameplay <- ui <- game root (Boot) <- app
// A file includes only what lives in its own tier or below; a module's detail/ folder is included
// only from inside that module (or from that module's own tests); framework/ and game/ include no
// third-party header but GLM and fmt. The rules are checked on planted cases first, so a checker
// that stopped seeing anything would fail here too.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The tier of a source path relative to the tree's root; nullopt for files the direction does not
// order (tests, benchmarks, tools).
std::optional<int> TierOf(const std::string& path) {
  // Passing 0 as the search position lets rfind match at index 0 only, which makes this a plain
  // prefix test that never scans the rest of the path.
  auto starts = [&](const char* prefix) { return path.rfind(prefix, 0) == 0; };
  if (starts("engine/")) return 0;
  if (starts("framework/")) return 1;
  if (starts("game/core/")) return 2;
  if (starts("game/flow/")) return 3;
  // These folders share tier 4, so their files may include each other: a runner may name an
  // obstacle, as the planted case RunnersAndTrackMeet expects.
  for (const char* gameplay : {"game/runners/", "game/generation/", "game/rewards/", "game/tutorial/",
                               "game/audio/", "game/services/"})
    if (starts(gameplay)) return 4;
  if (starts("game/ui/")) return 5;
  // The slash search starts at index 5, just past "game/". "game/Boot.h" has no further slash and
  // gets tier 6, while a file in a game/ subfolder not listed above has one and is left unordered.
  if (starts("game/")) return path.find('/', 5) == std::string::npos ? std::optional<int>(6) : std::nullopt;
  if (starts("app/")) return 7;
  return std::nullopt;
}

// The tier is used directly as an index, so it must be one of the values 0 to 7 that TierOf
// returns. The names stand in the same order as those numbers; a new tier has to be added in both
// places.
const char* TierName(int tier) {
  static constexpr const char* names[] = {"engine",   "framework", "game core", "game flow",
                                          "gameplay", "game ui",   "game root", "app"};
  return names[tier];
}

// The module a detail/ header belongs to: "engine/physics/detail/BulletWorld.h" -> "engine/physics/".
std::optional<std::string> DetailOwner(const std::string& included) {
  // The slash before "detail" is kept in the result, so that when Check uses it as a prefix,
  // "engine/physics/" does not also match a sibling folder whose name merely begins with
  // "physics".
  const auto at = included.find("/detail/");
  if (at == std::string::npos) return std::nullopt;
  return included.substr(0, at + 1);
}

bool AllowedLibraryHeader(const std::string& header) {
  // The trailing slash ties the exception to the library's own folder. Of the rest, <vector>
  // passes, <yaml-cpp/yaml.h> fails on its slash and <SDL.h> on its dot.
  if (header.rfind("glm/", 0) == 0 || header.rfind("fmt/", 0) == 0) return true;
  // The standard library's headers have neither a folder nor an extension.
  return header.find('/') == std::string::npos && header.find('.') == std::string::npos;
}

// Check leaves the tier and the path out of its return type and reports in words, so the tests
// only count these and print them.
struct Violation {
  std::string file;
  // Counted from 1, as editors do.
  int line = 0;
  std::string why;
};

// Every rule broken by one file, given its path (relative to the root) and its text.
std::vector<Violation> Check(const std::string& file, const std::string& text) {
  // Group 1 is the opening delimiter and group 2 the path. Only blanks may stand before the hash,
  // so a line that starts with // is not matched, while "  #  include" is. It is static because
  // building a regex is slow and Check runs once per source file.
  static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Violation> found;
  const auto tier = TierOf(file);
  const bool isTest = file.rfind("tests/", 0) == 0;
  // Files outside framework/ and game/ may include any library header, so app/ can use CLI11 and
  // engine/ can use Bullet.
  const bool checksLibraries = file.rfind("framework/", 0) == 0 || file.rfind("game/", 0) == 0;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::smatch m;
    if (!std::regex_search(line, m, includeLine)) continue;
    const std::string included = m[2];
    // An include in angle brackets is judged by the library rule alone; the continue keeps it away
    // from the tier and detail rules below.
    if (m[1] == "<") {
      if (checksLibraries && !AllowedLibraryHeader(included))
        found.push_back({file, number, "includes the library header <" + included + ">"});
      continue;
    }
    if (tier) {
      // Equal tiers pass, and so does a target without a tier. For "game/flow/TimeManager.cpp"
      // including "game/rewards/KeysManager.h" the target is 4 against 3, which is a violation.
      if (const auto target = TierOf(included); target && *target > *tier)
        found.push_back({file, number,
                         std::string(TierName(*tier)) + " includes " + TierName(*target) + " (" + included + ")"});
      // Paths under tests/ and bench/ have no tier, so the comparison above cannot catch them and
      // they need a rule of their own.
      if (included.rfind("tests/", 0) == 0 || included.rfind("bench/", 0) == 0)
        found.push_back({file, number, "includes test code (" + included + ")"});
    }
    // This rule also holds for files without a tier, such as tests. It is independent of the tier
    // rule, so one include can add two violations.
    if (const auto owner = DetailOwner(included)) {
      const bool inside = file.rfind(*owner, 0) == 0;
      // Tests mirror the source tree: the owner "engine/physics/" becomes "tests/engine/physics/",
      // which is a prefix of "tests/engine/physics/BodiesTest.cpp" but not of
      // "tests/app/AppTest.cpp".
      const bool ownTests = isTest && file.rfind("tests/" + *owner, 0) == 0;
      if (!inside && !ownTests) found.push_back({file, number, "includes the private " + included});
    }
  }
  return found;
}

// Check works on strings alone, so the file named here need not exist; its path only selects the
// rules.
struct PlantedCase {
  const char* name;
  const char* file;
  const char* text;
  int violations;
};

class PlantedInclude : public testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedInclude, IsJudgedByTheRules) {
  const PlantedCase& c = GetParam();
  const auto found = Check(c.file, c.text);
  std::string listed;
  for (const auto& v : found) listed += "\n  " + v.why;
  // Only the number of violations is compared; the reasons are listed so that a wrong count can be
  // understood.
  EXPECT_EQ(static_cast<int>(found.size()), c.violations) << c.file << listed;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedInclude,
    testing::Values(
        PlantedCase{"EngineIncludingFramework", "engine/core/World.cpp", "#include \"framework/core/Runtime.h\"\n", 1},
        PlantedCase{"CoreIncludingFlow", "game/core/Events.cpp", "#include \"game/flow/TimeManager.h\"\n", 1},
        PlantedCase{"FlowIncludingGameplay", "game/flow/TimeManager.cpp",
                    "#include <vector>\n#include \"game/rewards/KeysManager.h\"\n", 1},
        PlantedCase{"GameplayIncludingUi", "game/runners/Character.h", "  #  include \"game/ui/screens/Menu.h\"\n", 1},
        PlantedCase{"UiIncludingTheBoot", "game/ui/screens/Menu.cpp", "#include \"game/Boot.h\"\n", 1},
        PlantedCase{"GameIncludingApp", "game/Boot.cpp", "#include \"app/App.h\"\n", 1},
        PlantedCase{"GameIncludingTests", "game/Boot.cpp", "#include \"tests/game/GameBoot.h\"\n", 1},
        PlantedCase{"RunnersAndTrackMeet", "game/runners/Character.cpp",
                    "#include \"game/generation/obstacles/Obstacle.h\"\n#include \"game/flow/TimeManager.h\"\n", 0},
        PlantedCase{"UiReadsGameplay", "game/ui/screens/Game.cpp",
                    "#include \"game/runners/Player.h\"\n#include \"game/core/Events.h\"\n", 0},
        PlantedCase{"AppIncludesEverything", "app/App.cpp",
                    "#include \"game/Boot.h\"\n#include \"engine/render/GpuDevice.h\"\n#include <CLI/CLI.hpp>\n", 0},
        PlantedCase{"DetailFromAnotherModule", "engine/platform/FrameLoop.cpp",
                    "#include \"engine/render/detail/Gl.h\"\n", 1},
        PlantedCase{"DetailFromItsModule", "engine/render/Renderer.cpp", "#include \"engine/render/detail/Gl.h\"\n", 0},
        PlantedCase{"DetailFromItsModulesTests", "tests/engine/physics/BodiesTest.cpp",
                    "#include \"engine/physics/detail/BulletWorld.h\"\n", 0},
        PlantedCase{"DetailFromOtherTests", "tests/app/AppTest.cpp", "#include \"engine/physics/detail/BulletWorld.h\"\n",
                    1},
        PlantedCase{"FrameworkIncludingYaml", "framework/resources/settings/SettingsManager.cpp",
                    "#include <yaml-cpp/yaml.h>\n#include <fmt/format.h>\n#include <glm/glm.hpp>\n#include <string>\n", 1},
        PlantedCase{"GameIncludingSdl", "game/flow/Control.cpp", "#include <SDL.h>\n", 1},
        PlantedCase{"EngineMayUseItsLibraries", "engine/physics/detail/BulletWorld.h", "#include <btBulletDynamicsCommon.h>\n",
                    0},
        PlantedCase{"CommentedOutIsIgnored", "game/core/Events.cpp", "// #include \"game/ui/screens/Menu.h\"\n", 0}),
    [](const testing::TestParamInfo<PlantedCase>& info) { return std::string(info.param.name); });

TEST(IncludeDirection, TheWholeTreeFollowsIt) {
  const fs::path root(KESTRO_SOURCE_DIR);
  std::vector<Violation> found;
  int files = 0;
  // tests and bench have no tier, but they are walked too because the detail rule applies to them.
  for (const char* top : {"engine", "framework", "game", "app", "tests", "bench"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      // The rules compare prefixes written with forward slashes, so the path is made relative to
      // the root and put in generic form, which also holds on Windows.
      const auto more = Check(fs::relative(entry.path(), root).generic_string(), text.str());
      found.insert(found.end(), more.begin(), more.end());
      ++files;
    }
  }
  EXPECT_GT(files, 300) << "the walk found too few sources to mean anything";
  std::string listed;
  for (const auto& v : found) listed += "\n  " + v.file + ":" + std::to_string(v.line) + ": " + v.why;
  EXPECT_TRUE(found.empty()) << found.size() << " includes go against the direction:" << listed;
}

}  // namespace
