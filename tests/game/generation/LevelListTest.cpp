// The level list: which position a level number plays, and the remote overrides that replace and
// remove positions, as the rules over a plain list and as the data manager applies them at a reset.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/Events.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/SettingsManager.h"
#include "game/generation/DataManager.h"
#include "game/generation/data/LevelList.h"
#include "game/rewards/CounterManager.h"
#include "tests/game/generation/TrackFixture.h"

namespace Kestro::Application::Generation {
namespace {

using Settings::GenerationDataOverload;

struct ChoiceCase {
  std::int32_t level;
  // The index in the list, not the level number. The two are equal only until the list has been
  // played through once.
  std::int32_t position;
};

class LevelChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(LevelChoice, WithTenLevelsTheTutorialIsNeverReplayed) {
  // Position 0 is played only by level 0. After that the numbers go round the other nine
  // positions: 9 plays the last, 10 comes back to 1, 18 plays 9 again and 19 starts the third
  // round at 1.
  EXPECT_EQ(ChooseLevelPosition(GetParam().level, 10), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelChoice,
                         testing::Values(ChoiceCase{0, 0}, ChoiceCase{1, 1}, ChoiceCase{9, 9}, ChoiceCase{10, 1},
                                         ChoiceCase{18, 9}, ChoiceCase{19, 1}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(LevelChoice, AListOfFewerThanTwoLevelsIsRefused) {
  // With fewer than two levels nothing is left to repeat once the tutorial is set aside, so the
  // call throws, even for level 0.
  EXPECT_THROW(ChooseLevelPosition(1, 1), std::invalid_argument);
  EXPECT_THROW(ChooseLevelPosition(0, 0), std::invalid_argument);
  EXPECT_EQ(ChooseLevelPosition(7, 2), 1) << "two levels: every number past 0 plays the second";
}

// Ten distinct levels whose identity is their original position.
struct TenLevels {
  TenLevels() {
    for (int i = 0; i < 10; ++i) {
      owned.push_back(std::make_unique<LevelData>());
      list.push_back(owned.back().get());
    }
  }
  // Finds a level by its address, so a level that stands at two places in the list gives the same
  // number twice. A pointer that is not one of the ten gives -1.
  int OriginalPosition(const LevelData* level) const {
    for (std::size_t i = 0; i < owned.size(); ++i)
      if (owned[i].get() == level) return static_cast<int>(i);
    return -1;
  }
  std::vector<int> Positions() const {
    std::vector<int> out;
    for (const LevelData* l : list) out.push_back(OriginalPosition(l));
    return out;
  }
  // Keeps all ten levels alive. The list holds bare pointers, and a level removed from it must
  // still be there for the comparison.
  std::vector<std::unique_ptr<LevelData>> owned;
  std::vector<LevelData*> list;
};

struct OverrideCase {
  const char* name;
  // Each entry is a position and the position whose level replaces it. A second number of 0 means
  // removal, so the tutorial cannot be used as a replacement.
  std::vector<GenerationDataOverload> overloads;
  std::vector<int> expected;  // original positions, in the new order; empty: refused
};

class Overrides : public testing::TestWithParam<OverrideCase> {};

TEST_P(Overrides, ReplaceThenRemoveByTheOriginalPositions) {
  TenLevels levels;
  const OverrideCase& c = GetParam();
  if (c.expected.empty()) {
    // The throw alone is not enough: the list is compared afterwards, because entries before the
    // bad one must not have been applied either.
    EXPECT_THROW(ApplyGenerationDataOverloads(levels.list, c.overloads), std::invalid_argument);
    EXPECT_EQ(levels.Positions(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "a refused override changes nothing";
    return;
  }
  ApplyGenerationDataOverloads(levels.list, c.overloads);
  EXPECT_EQ(levels.Positions(), c.expected);
}

// Replacements run first, in order, and removals follow. In ReplaceAndRemove position 3 receives
// level 5 before position 5 goes, so level 5 survives at 3. Later replacements see earlier ones.
// Removals mean original positions: {2, 0} and {3, 0} take out 2 and 3, not 2 and 4. A result of
// one level is refused, since choosing a level needs two.
INSTANTIATE_TEST_SUITE_P(
    Cases, Overrides,
    testing::Values(
        OverrideCase{"Replace", {{3, 5}}, {0, 1, 2, 5, 4, 5, 6, 7, 8, 9}},
        OverrideCase{"Remove", {{4, 0}}, {0, 1, 2, 3, 5, 6, 7, 8, 9}},
        OverrideCase{"ReplaceAndRemove", {{3, 5}, {5, 0}}, {0, 1, 2, 5, 4, 6, 7, 8, 9}},
        OverrideCase{"RemovalsDoNotShiftTheCount", {{2, 0}, {3, 0}}, {0, 1, 4, 5, 6, 7, 8, 9}},
        OverrideCase{"AReplacementTakesTheItemAsItStandsThen", {{1, 2}, {2, 3}}, {0, 2, 3, 3, 4, 5, 6, 7, 8, 9}},
        OverrideCase{"OutsideTheList", {{3, 10}}, {}}, OverrideCase{"Negative", {{3, -1}}, {}},
        OverrideCase{"OneBadEntryRefusesAll", {{3, 5}, {4, 42}}, {}},
        OverrideCase{"RemovingAllButOne", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Overrides, TheRefusalNamesTheEntryAndTheList) {
  TenLevels levels;
  try {
    ApplyGenerationDataOverloads(levels.list, {{3, 5}, {4, 42}});
    FAIL();
  } catch (const std::invalid_argument& e) {
    // The index counts from 0, so the bad second entry is [1]. The message also gives the range
    // that would have been accepted.
    EXPECT_NE(std::string(e.what()).find("generationDataOverloads[1]"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("0 to 9"), std::string::npos) << e.what();
  }
}

// ---- the manager at a reset -------------------------------------------------------------------

using Managers::DataManager;
using Testing::TrackGame;

TEST(DataManager, TheStoredLevelNumberChoosesTheLevel) {
  // Chosen to lie past the end of a list of 11, so the number has to wrap: with exactly 11 levels,
  // 13 plays position 3.
  TrackGame game([] { Kestro::Managers::StorageManager::SetInt("values.level", 13); });
  const auto& levels = DataManager::GetLevelsData();
  ASSERT_GE(levels.size(), 11u);
  const std::int32_t expected = ChooseLevelPosition(13, levels.size());
  EXPECT_EQ(DataManager::GetCurrentLevelPosition(), expected);
  EXPECT_EQ(DataManager::GetCurrentLevelData(), levels[static_cast<std::size_t>(expected)]);
}

TEST(DataManager, RemoteOverridesWaitForTheNextReset) {
  TrackGame game([] { Kestro::Managers::StorageManager::SetInt("values.level", 3); });
  // A copy, not a reference, so it still shows the old order after the manager has changed its own
  // list.
  const auto before = DataManager::GetLevelsData();
  // Written straight into the settings. The event after it only announces that parameters have
  // arrived, so it must come second.
  Managers::SettingsManager::application().generationDataOverloads = {{3, 5}};
  Kestro::Events::RemoteParametersReceived().Call(std::string("{}"));
  EXPECT_TRUE(DataManager::IsOverloadNeeded());
  EXPECT_EQ(DataManager::GetCurrentLevelData(), before[3]) << "nothing changes during a level";
  game.Reset();
  EXPECT_FALSE(DataManager::IsOverloadNeeded());
  // The level number is still 3; what changed is the level found at that position.
  EXPECT_EQ(DataManager::GetCurrentLevelData(), before[5]);
  game.Reset();
  EXPECT_EQ(DataManager::GetLevelsData()[3], before[5]) << "applied once, kept for the run";
}

TEST(DataManager, ABadRemoteOverrideLeavesTheListAsItWas) {
  TrackGame game;
  const auto before = DataManager::GetLevelsData();
  // The first entry is valid alone and would shorten the list, so an unchanged list shows that the
  // bad second entry stopped both.
  Managers::SettingsManager::application().generationDataOverloads = {{2, 0}, {3, 999}};
  Kestro::Events::RemoteParametersReceived().Call(std::string("{}"));
  // The reset is not wrapped in a try, so the refusal must be dealt with inside the manager and
  // must not reach the caller.
  game.Reset();
  EXPECT_EQ(DataManager::GetLevelsData(), before);
}

}  // namespace
}  // namespace Kestro::Application::Generation
