// Every shipped level and block composes in every location, and broken track data is refused with
// a message that names the asset: the same check as `kestro --check-levels`, so no broken level ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "game/LevelCheck.h"
#include "game/generation/collectables/FinishParticle.h"
#include "game/generation/collectables/Key.h"
#include "game/generation/collectables/TrackTriggers.h"
#include "game/generation/data/LevelData.h"
#include "game/generation/obstacles/ObstacleBase.h"
#include "game/generation/DataManager.h"
#include "game/generation/world/ColorSchemeManager.h"
#include "game/generation/world/LocationsManager.h"
#include "tests/app/RunFolder.h"
#include "tests/game/generation/TrackFixture.h"

namespace Kestro::Application {
namespace {

TEST(ShippedLevels, EveryLevelAndBlockComposesInEveryLocation) {
  Testing::TrackGame game;
  const LevelCheckReport report = CheckLevels();
  // Turns each error into a failure of its own, so a single run lists all the broken assets and
  // not just the first.
  for (const std::string& e : report.errors) ADD_FAILURE() << e;
  EXPECT_GE(report.levels.size(), 11u) << "the tutorial level and ten more";
  for (const LevelReport& level : report.levels) {
    SCOPED_TRACE(level.name);
    EXPECT_GT(level.length, 0.0f);
    EXPECT_GE(level.blockCount, 1);
  }
}

TEST(ShippedLevels, EveryLocationHasDecorationsAndAtLeastTwoSchemes) {
  Testing::TrackGame game;
  const auto& locations = Managers::LocationsManager::GetLocations();
  // Fewer than three locations ends the test at once, since the loop below would otherwise pass on
  // too little data.
  ASSERT_GE(locations.size(), 3u);
  for (const Generation::Location* location : locations) {
    SCOPED_TRACE(location->locationIndex);
    EXPECT_FALSE(location->decorations.empty());
    int schemes = 0;
    for (const Generation::Scheme* s : Managers::ColorSchemeManager::GetSchemes())
      if (s->locationIndex == location->locationIndex) ++schemes;
    // With two schemes or more, a new visit to a location has something to choose from.
    EXPECT_GE(schemes, 2);
    // The span sent to the renderer is the far value minus the near one, so it has to stay above
    // zero.
    EXPECT_LT(location->fogColorLerp.x, location->fogColorLerp.y) << "fog colour runs near to far";
    EXPECT_LT(location->fogIntensity.x, location->fogIntensity.y) << "fog density runs near to far";
  }
}

// ---- broken data -------------------------------------------------------------------------------

struct BrokenCase {
  const char* name;
  const char* file;     // below assets/
  // The text must occur in the file as shipped. Where it ends in a line break, the whole rest of
  // the line has to match, so a longer class name with the same beginning is not picked up.
  const char* find;     // text replaced in it; nullptr removes the file
  const char* replace;
  const char* message;  // a regular expression the report must match
};

// RunFolder is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class BrokenTrackData : public Testing::RunFolder, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTrackData, IsRefusedWithTheAssetNamed) {
  const BrokenCase& c = GetParam();
  const std::filesystem::path file = dir_ / "assets" / c.file;
  if (c.find) {
    std::string text = Read(file);
    const auto at = text.find(c.find);
    // Without this assertion a renamed key in the asset would leave the file unbroken, and the
    // case would fail later for a reason that is hard to see.
    ASSERT_NE(at, std::string::npos) << c.find;
    // Replaces the first occurrence only, so the expected message has to name the key at that
    // place.
    text.replace(at, std::string(c.find).size(), c.replace);
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the check reads it.
    std::ofstream(file) << text;
  } else {
    // Removing returns false when there was no such file, which catches a model that has since
    // been renamed.
    ASSERT_TRUE(std::filesystem::remove(file)) << file;
  }
  std::ostringstream out;
  // A refusal shows in two ways, the result 1 and the text in out. Both are checked, since a
  // refusal that does not say where the fault lies is of little use to whoever edits the data.
  EXPECT_EQ(RunLevelCheck(dir_ / "assets", out), 1);
  // The pattern may match anywhere in the output, so other messages around it do no harm. Dots and
  // brackets that belong to the text are escaped in the table.
  EXPECT_TRUE(std::regex_search(out.str(), std::regex(c.message))) << out.str();
}

// Each row breaks one thing and expects the file and the key in the message. Line numbers are
// matched as \d+, so adding lines to an asset does not upset the table. CyclerPointCount deletes
// one of two points, which is why the message speaks of 1 against 2. LocationWithoutSchemes
// renumbers location 2 as 5, an index that no scheme refers to.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTrackData,
    testing::Values(
        BrokenCase{"UnknownClass", "GenerationData/Blocks/Track/tribune.yaml", "Generation.Tribune\n",
                   "Generation.Tribun\n", R"(Blocks/Track/tribune\.yaml:\d+: key "dynamicGenerationElementData\[0\]\.obstacleTypeString": no class named)"},
        BrokenCase{"NotATrackElement", "GenerationData/Blocks/Track/tribune.yaml", "Generation.Tribune\n",
                   "Generation.BlockData\n", R"(tribune\.yaml:\d+: .*is not a kind of track element)"},
        BrokenCase{"UnknownCycler", "GenerationData/Blocks/Track/tribune.yaml", "Generation.RotationCycler",
                   "Generation.SpinCycler", R"(tribune\.yaml:\d+: key "dynamicGenerationElementData\[0\]\.cyclersData\[0\]\.cyclerTypeString")"},
        BrokenCase{"CyclerTheElementLacks", "GenerationData/Blocks/Track/tribune.yaml", "name: Flag\n", "name: Banner\n",
                   R"(tribune\.yaml: key "dynamicGenerationElementData\[0\]\.cyclersData\[0\]\.name": .*Tribune has no .*RotationCycler on an object named "Banner")"},
        BrokenCase{"CyclerPointCount", "GenerationData/Blocks/Track/tribune.yaml",
                   "          - {isAdditive: false, vector: [0, 0, -14], time: 0.5, ease: InOutSine}\n", "",
                   R"(tribune\.yaml: key "dynamicGenerationElementData\[0\]\.cyclersData\[0\]\.points": 1 points, but the cycler "Flag" of .*Tribune has 2)"},
        BrokenCase{"MeshMissingInALocation", "GenerationData/Blocks/Track/flat10.yaml", "meshName: slab10_loc_0",
                   "meshName: slab15_loc_0", R"(flat10\.yaml: key "staticGenerationElementsData\[0\]\.meshName": location 0 has no mesh)"},
        BrokenCase{"ModelMissingInOneLocation", "Models/Track/slab10_loc_2.yaml", nullptr, "",
                   R"(Blocks/\w+/\w+\.yaml: key "staticGenerationElementsData\[\d+\]\.meshName": location 2 has no mesh "slab10_loc_0" \(the model "slab10_loc_2" is missing\))"},
        BrokenCase{"UnknownBlock", "GenerationData/Levels/level_004.yaml", "gap_wide", "gap_wider",
                   R"(level_004\.yaml:\d+: key "data\[\d+\]": no BlockData asset named "gap_wider")"},
        BrokenCase{"ClassWithoutTemplate", "GenerationData/Blocks/Track/tribune.yaml", "Generation.Tribune\n",
                   "Generation.DynamicGenerationElement\n", R"(tribune\.yaml: key "dynamicGenerationElementData\[0\]\.obstacleTypeString": no template makes)"},
        BrokenCase{"BlockOfLengthZero", "GenerationData/Blocks/Track/flat10.yaml", "length: 10", "length: 0",
                   R"(flat10\.yaml:\d+: key "settings\.length": a block's length must be above 0)"},
        BrokenCase{"LevelWithoutBlocks", "GenerationData/Levels/level_005.yaml",
                   "data: [start, gap_small, helicopter, soft_walls, gap_double, sticky_floor, slope_up, flat10, coins_key, slope_down, finish]", "data: []",
                   R"(level_005\.yaml: key "data": a level needs blocks of some length)"},
        BrokenCase{"LocationWithoutSchemes", "Locations/location_2.yaml", "locationIndex: 2", "locationIndex: 5",
                   R"(Locations: key "locationIndex": location 5 has no colour scheme)"},
        BrokenCase{"MisspelledField", "GenerationData/Blocks/Track/flat20.yaml", "ringsAmount", "ringAmount",
                   R"(flat20\.yaml:\d+: key "settings\.ringAmount")"}),
    [](const auto& info) { return std::string(info.param.name); });

class OneLevel : public Testing::RunFolder {};

TEST_F(OneLevel, AFolderWithOneLevelIsRefused) {
  const auto levels = dir_ / "assets" / "GenerationData" / "Levels";
  // Leaves only level_000.yaml in the folder, so the count in the message must be exactly 1.
  for (const auto& entry : std::filesystem::directory_iterator(levels))
    if (entry.path().filename() != "level_000.yaml") std::filesystem::remove(entry.path());
  std::ostringstream out;
  EXPECT_EQ(RunLevelCheck(dir_ / "assets", out), 1);
  EXPECT_NE(out.str().find("the folder holds 1 level(s); the game needs at least two"), std::string::npos) << out.str();
  // The message must also name the folder, because no single file is at fault here.
  EXPECT_NE(out.str().find("GenerationData/Levels"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace Kestro::Application

namespace Kestro::Application {
namespace {

// Track data names its classes as text, so the name is looked up in the registry first. An unknown
// name counts as not being of the kind, and derived classes count as their base.
bool IsA(const std::string& className, const Engine::TypeInfo& base) {
  const Engine::TypeInfo* type = Engine::TypeRegistry::Global().Find(className);
  return type && type->IsA(base);
}

TEST(ShippedLevels, TheLibraryHoldsFortyBlocksAndThirtyLevelsBesidesTheTutorial) {
  Testing::TrackGame game;
  const auto& levels = Managers::DataManager::GetLevelsData();
  // Thirty regular levels and the tutorial, which is in the same list.
  EXPECT_GE(levels.size(), 31u);
  // Holds addresses, so a block that several levels point to is counted once.
  std::set<const Generation::BlockData*> blocks;
  for (const Generation::LevelData* level : levels)
    for (const Generation::BlockData* b : level->GetData()) blocks.insert(b);
  EXPECT_GE(blocks.size(), 40u) << "different blocks used by the levels";
}

TEST(ShippedLevels, EveryTutorialObstacleHasAHintTriggerInFrontOfIt) {
  Testing::TrackGame game;
  // The tutorial is the first entry of the list; the regular levels start at index 1.
  const Generation::LevelData& tutorial = *Managers::DataManager::GetLevelsData().front();
  int guarded = 0;
  for (const Generation::BlockData* block : tutorial.GetData()) {
    // The value 1e9 stands for none found. It is larger than any position in a block, so the first
    // element of either sort replaces it.
    float firstHazard = 1e9f, firstTrigger = 1e9f;
    for (const auto& e : block->dynamicGenerationElementData) {
      const float z = e.transformInfo.position.z;
      // A gap is asked for separately, so that a hole counts as a hazard next to the obstacles
      // proper.
      if (IsA(e.obstacleTypeString, Engine::TypeOf<Generation::ObstacleBase>()) ||
          IsA(e.obstacleTypeString, Engine::TypeOf<Generation::Gap>()))
        firstHazard = std::min(firstHazard, z);
      if (IsA(e.obstacleTypeString, Engine::TypeOf<Generation::TutorialTrigger>())) firstTrigger = std::min(firstTrigger, z);
    }
    // Any trigger found has lowered firstTrigger below the start value, so the comparison tells
    // whether there was one.
    const bool hintBlock = firstTrigger < 1e9f;
    const bool hasHazard = firstHazard < 1e9f;
    if (!hasHazard && !hintBlock) continue;
    // The stock blocks of the track (start, plain gaps) carry no hint; every block made for the
    // tutorial does, and its trigger stands before its first hazard.
    if (hintBlock) {
      ++guarded;
      // Both positions come from the same block, so they can be compared directly: a trigger at 2
      // with its first hazard at 8 passes, and the reverse fails because the hint would come too
      // late.
      EXPECT_LT(firstTrigger, firstHazard);
    }
  }
  // Keeps the test from passing on nothing: had the tutorial lost its triggers, the comparison
  // above would not have run at all.
  EXPECT_GE(guarded, 3) << "a hole, spikes and trampolines";
}

TEST(ShippedLevels, EveryRegularLevelCarriesOneKeyAndEndsAtTheConfetti) {
  Testing::TrackGame game;
  const auto& levels = Managers::DataManager::GetLevelsData();
  // Starts at 1 to leave out the tutorial, which need not carry a key.
  for (std::size_t i = 1; i < levels.size(); ++i) {
    SCOPED_TRACE(Managers::DataManager::GetLevelPath(levels[i]));
    // Summed over all blocks of the level, so two blocks with a key each are caught as well as a
    // level with none.
    int keys = 0;
    bool confetti = false;
    for (const Generation::BlockData* block : levels[i]->GetData())
      for (const auto& e : block->dynamicGenerationElementData) {
        keys += IsA(e.obstacleTypeString, Engine::TypeOf<Generation::Key>()) ? 1 : 0;
        // Confetti counts only in the level's last block, where the finish is; the same element in
        // an earlier, different block does not satisfy the test.
        if (block == levels[i]->GetData().back())
          confetti = confetti || IsA(e.obstacleTypeString, Engine::TypeOf<Generation::FinishParticle>());
      }
    EXPECT_EQ(keys, 1) << "any level may be the key level the keys manager draws";
    EXPECT_TRUE(confetti);
  }
}

}  // namespace
}  // namespace Kestro::Application
