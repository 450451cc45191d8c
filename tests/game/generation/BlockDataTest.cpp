// Block and level data as the files give it: the records read by their field names, a level's
// distance is the sum of its blocks' lengths, and a block's copy takes everything.
#include <gtest/gtest.h>

#include <memory>

#include "engine/io/DataAsset.h"
#include "engine/io/DataError.h"
#include "game/generation/data/LevelData.h"

namespace Kestro::Application::Generation {
namespace {

std::unique_ptr<BlockData> ReadBlock(const char* yaml) {
  Engine::IO::ReadContext context;
  // The name block.yaml is what a data error reports as its file. The wanted type is passed along,
  // and the unchecked cast below relies on the asset being of that type.
  auto asset = Engine::IO::ReadDataAsset(Engine::IO::ParseYaml(yaml, "block.yaml"), context, &Engine::TypeOf<BlockData>());
  // release gives up the ownership of the asset and the new pointer takes it over at once, so the
  // asset is deleted once, through BlockData.
  return std::unique_ptr<BlockData>(static_cast<BlockData*>(asset.release()));
}

TEST(BlockData, ReadsEveryRecordByItsFieldNames) {
  // The dynamic element gives a position but no rotation, scale or layer, so fields may be left
  // out. Unknown fields are another matter, as the next test shows.
  const auto block = ReadBlock(R"(
class: Kestro.Application.Generation.BlockData
settings: {length: 20, height: 1.5, ringsAmount: 1}
staticGenerationElementsData:
  - transformInfo: {position: [0, -0.5, 10], rotation: [0, 90, 0], scale: [1, 1, 2], layer: 8}
    collidersInfo: {isEnabled: true, isTrigger: false, center: [0, 0, 0], size: [6, 1, 20]}
    shadowsInfo: {shadowCastingMode: TwoSided}
    meshName: slab_loc_0
dynamicGenerationElementData:
  - transformInfo: {position: [2, 1, 5]}
    obstacleTypeString: Kestro.Application.Generation.Coin
    cyclersData:
      - name: Blade
        cyclerTypeString: Kestro.Application.Generation.RotationCycler
        startDelay: 0.5
        delayBetweenCycles: 1
        points:
          - {isAdditive: true, vector: [0, 0, 180], time: 0.4, ease: OutBack}
)");
  EXPECT_FLOAT_EQ(block->settings.length, 20.0f);
  EXPECT_FLOAT_EQ(block->settings.height, 1.5f);
  ASSERT_EQ(block->staticGenerationElementsData.size(), 1u);
  const StaticGenerationElementData& s = block->staticGenerationElementsData[0];
  EXPECT_EQ(s.transformInfo.layer, 8);
  EXPECT_FLOAT_EQ(s.transformInfo.scale.z, 2.0f);
  EXPECT_TRUE(s.collidersInfo.isEnabled);
  // Enum values are written in the file by name and matched to the enumerator, as with the ease
  // further down.
  EXPECT_EQ(s.shadowsInfo.shadowCastingMode, ShadowCastingMode::TwoSided);
  EXPECT_EQ(s.meshName, "slab_loc_0");
  ASSERT_EQ(block->dynamicGenerationElementData.size(), 1u);
  const DynamicGenerationElementData& d = block->dynamicGenerationElementData[0];
  EXPECT_EQ(d.obstacleTypeString, "Kestro.Application.Generation.Coin");
  ASSERT_EQ(d.cyclersData.size(), 1u);
  EXPECT_EQ(d.cyclersData[0].points[0].ease, Engine::Tweening::Ease::OutBack);
  EXPECT_FLOAT_EQ(d.cyclersData[0].startDelay, 0.5f);
}

TEST(BlockData, AnUnknownFieldNamesTheFileTheLineAndTheKey) {
  try {
    // The misspelt key is intended and stands on the second line of the text. The error reports it
    // as a path through the enclosing record, settings.lenght.
    ReadBlock("class: Kestro.Application.Generation.BlockData\nsettings: {length: 20, lenght: 3}\n");
    // Reached only when nothing was thrown. FAIL records the failure and returns from the test, so
    // the handler below does not run for it.
    FAIL() << "read";
  } catch (const Engine::IO::DataError& e) {
    EXPECT_EQ(e.file(), "block.yaml");
    EXPECT_EQ(e.line(), 2);
    EXPECT_EQ(e.key(), "settings.lenght");
  }
}

TEST(BlockData, CopyInfoFromTakesTheSettingsAndBothLists) {
  BlockData from;
  from.settings.length = 12;
  // The two lists get different sizes, so a copy that mixed them up would be noticed.
  from.staticGenerationElementsData.resize(3);
  from.dynamicGenerationElementData.resize(2);
  BlockData to;
  to.CopyInfoFrom(from);
  EXPECT_FLOAT_EQ(to.settings.length, 12.0f);
  EXPECT_EQ(to.staticGenerationElementsData.size(), 3u);
  EXPECT_EQ(to.dynamicGenerationElementData.size(), 2u);
}

// lengths and heights run in parallel, one entry per block. The test reads heights by the index of
// lengths, so heights must not be the shorter list.
struct DistanceCase {
  const char* name;
  std::vector<float> lengths;
  std::vector<float> heights;
  float distance;
};

class LevelDistance : public testing::TestWithParam<DistanceCase> {};

TEST_P(LevelDistance, IsTheSumOfTheBlockLengthsWhateverTheirHeights) {
  const DistanceCase& c = GetParam();
  // blocks owns the data and list holds plain pointers to it in the same order. The pointers stay
  // good while blocks grows, because just the owning pointers move. Being declared before the
  // level, the blocks also outlive it.
  std::vector<std::unique_ptr<BlockData>> blocks;
  std::vector<BlockData*> list;
  for (std::size_t i = 0; i < c.lengths.size(); ++i) {
    blocks.push_back(std::make_unique<BlockData>());
    blocks.back()->settings.length = c.lengths[i];
    blocks.back()->settings.height = c.heights[i];
    list.push_back(blocks.back().get());
  }
  LevelData level;
  level.SetData(list);
  EXPECT_FLOAT_EQ(level.GetDistance(), c.distance);
}

// ThreeBlocks adds 20, 35 and 15 to 70, although its heights rise and fall. Repeated shows that
// equal lengths are each counted, and NoBlocks that an empty level has distance 0 and is no error.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDistance,
    testing::Values(DistanceCase{"ThreeBlocks", {20, 35, 15}, {0, 4, -2}, 70},
                    DistanceCase{"OneBlock", {42}, {10}, 42}, DistanceCase{"NoBlocks", {}, {}, 0},
                    DistanceCase{"Repeated", {10, 10, 10, 10}, {1, 1, 1, 1}, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelData, TheDistanceIsNotAFieldOfTheFile) {
  Engine::IO::ReadContext context;
  // The distance is worked out from the blocks given to SetData. Refusing the key keeps a file
  // from stating a distance that its blocks do not add up to.
  EXPECT_THROW(Engine::IO::ReadDataAsset(
                   Engine::IO::ParseYaml("class: Kestro.Application.Generation.LevelData\ndistance: 5\n", "l.yaml"),
                   context),
               Engine::IO::DataError);
}

}  // namespace
}  // namespace Kestro::Application::Generation
