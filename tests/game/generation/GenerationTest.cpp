// Laying and cleaning the track on the booted game: how far ahead blocks are laid and how far
// behind they are removed, with and without runners; the indents between blocks and the level
// length; the ring rule; the stands' fresh spectators; and only the race states lay anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/SettingsManager.h"
#include "game/flow/StatesManager.h"
#include "game/generation/DataManager.h"
#include "game/generation/GenerationManager.h"
#include "game/generation/RingManager.h"
#include "game/generation/controllers/BlocksController.h"
#include "game/generation/controllers/EnvironmentController.h"
#include "game/generation/elements/EmptyBlock.h"
#include "game/generation/elements/Tribune.h"
#include "game/generation/world/LevelsManager.h"
#include "game/generation/world/LocationsManager.h"
#include "tests/game/generation/TrackFixture.h"

namespace Kestro::Application::Generation {
namespace {

using Managers::GenerationManager;
using Managers::SettingsManager;
using Testing::TrackGame;

// Every live element of a controller, with its z.
std::vector<float> ElementZs(const Controller& c) {
  // Collects world z from static and dynamic generators alike. A generator of another kind would
  // fail both casts and be passed over without a word.
  std::vector<float> zs;
  for (const auto& g : c.GetGenerators()) {
    if (auto* s = dynamic_cast<const StaticGenerator*>(g.get()))
      for (auto* e : s->GetElements()) zs.push_back(e->transform().position().z);
    if (auto* d = dynamic_cast<const DynamicGenerator*>(g.get()))
      for (auto* e : d->GetElements()) zs.push_back(e->transform().position().z);
  }
  return zs;
}

int CountEmptyBlocks(const BlocksController& c) {
  int n = 0;
  // Looks only in the collidable static generator, where the empty blocks that fill the indents
  // are laid. IsA also accepts types derived from EmptyBlock.
  for (auto* e : c.collidableStaticGenerator->GetElements())
    if (e->GetType().IsA(Engine::TypeOf<EmptyBlock>())) ++n;
  return n;
}

struct DistanceCase {
  const char* name;
  bool runners;
  // With runners false, this value and the next must have no effect. The NoRunners case sets both
  // to 500 so that a step which used them by mistake would lay far too much.
  float leading;
  float last;
};

class GenerationDistances : public testing::TestWithParam<DistanceCase> {};

TEST_P(GenerationDistances, BlocksReachTheGenerationDistanceAndGoBehindTheCleaningDistance) {
  const DistanceCase& c = GetParam();
  TrackGame game;
  game.race.runners = c.runners;
  game.race.leading = c.leading;
  game.race.last = c.last;
  GenerationManager::Step();
  // Laying is measured from the leading runner and cleaning from the last one; without runners
  // both are measured from z = 0. In RunnersApart the track must reach 260 plus the generation
  // distance, yet stay in place back to 120 minus the cleaning distance.
  const float ahead = c.runners ? c.leading : 0.0f;
  const float behind = c.runners ? c.last : 0.0f;
  for (const auto& controller : GenerationManager::GetControllers()) {
    // The generation origin is where the next block would begin, so it also marks the end of the
    // track laid so far.
    const float origin = controller->GetGenerationOrigin().z;
    EXPECT_GE(origin, ahead + controller->GetGenerationDistance()) << "laid up to the distance";
    // Not a block more than needed: the last block began inside the distance.
    EXPECT_LT(origin - 40.0f - SettingsManager::application().blocksIndent, ahead + controller->GetGenerationDistance());
    const std::vector<float> zs = ElementZs(*controller);
    // Guards the rest of the loop: over an empty list the check of each z would pass unnoticed,
    // and min_element would give an end iterator that must not be read.
    ASSERT_FALSE(zs.empty());
    const float limit = behind - controller->GetCleaningDistance();
    for (float z : zs) EXPECT_GE(z, limit) << "removed behind the last runner";
    // With nobody running, nothing near the start may be removed, so something must still lie at
    // or before z = 0.
    if (!c.runners) {
      // The start's floor behind the line (z = -20) lies within the cleaning distance and stays.
      EXPECT_LE(*std::min_element(zs.begin(), zs.end()), 0.0f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GenerationDistances,
                         testing::Values(DistanceCase{"NoRunners", false, 500, 500},
                                         DistanceCase{"RunnersTogether", true, 150, 150},
                                         DistanceCase{"RunnersApart", true, 260, 120},
                                         DistanceCase{"FarPastTheFinish", true, 900, 880}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Generation, CleaningRemovesEverythingBehindInOnePassAndTheElementsGoBackToTheirPools) {
  TrackGame game;
  Controller& blocks = GenerationManager::GetBlocksController();
  const int before = blocks.GetElementsCount();
  // A jump of the whole race in one go. The single step after it must remove all that fell behind,
  // not one block a step.
  game.race.All(400.0f);
  GenerationManager::Step();
  for (float z : ElementZs(blocks)) EXPECT_GE(z, 400.0f - blocks.GetCleaningDistance());
  // Without this the loop above would also pass on a track that had been emptied completely.
  EXPECT_GT(blocks.GetElementsCount(), 0);
  // Pooled elements handed back sleep again: the static pool's active count matches the generators.
  const auto& pool = Kestro::Managers::PoolsManager::GetPool(Engine::TypeOf<StaticGenerationElement>());
  int live = 0;
  // Counts over all controllers, because they draw on the same pool. The type is compared by
  // identity instead of IsA, since the pool asked for is the one of exactly this type and elements
  // of derived types would spoil the sum.
  for (const auto& c : GenerationManager::GetControllers())
    for (const auto& g : c->GetGenerators())
      if (auto* s = dynamic_cast<const StaticGenerator*>(g.get()))
        for (auto* e : s->GetElements())
          if (&e->GetType() == &Engine::TypeOf<StaticGenerationElement>()) ++live;
  // The pool's index is that of its last active element, so the count is one more: five live
  // elements mean index 4. An element removed from its generator but not handed back would make
  // the two sides differ.
  EXPECT_EQ(pool.GetIndex() + 1, live);
  (void)before;
}

TEST(Generation, OnlyTheRaceStatesLayAndCleanEveryFrame) {
  TrackGame game;
  Controller& blocks = GenerationManager::GetBlocksController();
  const float origin = blocks.GetGenerationOrigin().z;
  game.race.runners = true;
  // Far enough ahead that a single step would have to lay more track, so an unchanged origin
  // proves that no step ran.
  game.race.leading = game.race.last = 300.0f;
  game.Frames(3);
  // Compared exactly, since the origin must not have been touched at all.
  EXPECT_EQ(blocks.GetGenerationOrigin().z, origin) << "the menu lays nothing";
  Managers::StatesManager::ChangeState(Managers::StatesManager::State::Game);
  // One frame is enough, because a step lays as many blocks as are needed to reach the distance.
  game.Frames(1);
  EXPECT_GE(blocks.GetGenerationOrigin().z, 300.0f + blocks.GetGenerationDistance());
}

TEST(Generation, AResetStartsOverAtTheOrigin) {
  TrackGame game;
  game.race.All(500.0f);
  GenerationManager::Step();
  // The race goes back to its default state before the reset, so the new track is not measured
  // from runners still standing at 500.
  game.race = Testing::FakeRace{};
  game.Reset();
  Controller& blocks = GenerationManager::GetBlocksController();
  EXPECT_GE(blocks.GetGenerationOrigin().z, blocks.GetGenerationDistance());
  // An origin carried on from the step at 500 would be at least 500 plus the generation distance,
  // far beyond this bound.
  EXPECT_LT(blocks.GetGenerationOrigin().z, blocks.GetGenerationDistance() + 50.0f);
  const auto zs = ElementZs(blocks);
  EXPECT_LE(*std::min_element(zs.begin(), zs.end()), 0.0f) << "the first block is laid again";
}

// ---- indents and the level length ------------------------------------------------------------------

struct IndentCase {
  const char* name;
  std::int32_t level;
  float indent;
  // Kept apart from the indent's value, because the tutorial gets no indents even when the setting
  // is 4.
  bool indented;
};

class Indents : public testing::TestWithParam<IndentCase> {};

TEST_P(Indents, TheLevelLengthCountsTheIndentsLaidBetweenItsBlocks) {
  const IndentCase& c = GetParam();
  TrackGame game([&] {
    // Level and indent go in through the fixture's constructor, because the current level and its
    // length are read as soon as it returns.
    Kestro::Managers::StorageManager::SetInt("values.level", c.level);
    SettingsManager::application().blocksIndent = c.indent;
  });
  const LevelData& level = *Managers::DataManager::GetCurrentLevelData();
  const int n = static_cast<int>(level.GetData().size());
  const float length = Managers::LevelsManager::GetLevelLength();
  // n blocks have n - 1 gaps: five blocks with an indent of 4 add 16. There is no indent after the
  // last block, so the stands join it directly.
  EXPECT_FLOAT_EQ(length, level.GetDistance() + (c.indented ? c.indent * static_cast<float>(n - 1) : 0.0f));
  // Lay the whole level and the stands after it.
  game.race.runners = true;
  game.race.leading = length + 10.0f;
  // The last runner stays at the start, so cleaning removes none of the level and every indent can
  // still be counted after the step.
  game.race.last = 0.0f;
  GenerationManager::Step();
  BlocksController& blocks = GenerationManager::GetBlocksController();
  EXPECT_EQ(CountEmptyBlocks(blocks), c.indented ? n - 1 : 0) << "none between the stands";
  for (auto* e : blocks.collidableStaticGenerator->GetElements())
    if (e->GetType().IsA(Engine::TypeOf<EmptyBlock>())) {
      EXPECT_FLOAT_EQ(e->transform().localScale().z, c.indent) << "spans the indent (its mesh is 1 long)";
      // An indent at or past the end would lie among the stands, which have none.
      EXPECT_LT(e->transform().position().z, length);
    }
  // The stands start exactly where the level ends and follow one another.
  const float tribune = level.GetTribune()->settings.length;
  // The length of stands laid so far. It must be a whole number of stands: 60 past the end with
  // stands of 20 is three of them and leaves no remainder, while any gap between them would show
  // up here.
  const float after = blocks.GetGenerationOrigin().z - length;
  EXPECT_NEAR(std::fmod(after, tribune), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Indents,
                         testing::Values(IndentCase{"NoIndent", 3, 0.0f, false}, IndentCase{"Indent4", 3, 4.0f, true},
                                         IndentCase{"Indent2AnotherLevel", 7, 2.5f, true},
                                         IndentCase{"TutorialHasNone", 0, 4.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- rings -------------------------------------------------------------------------------------

struct RingCase {
  const char* name;
  std::int32_t level;
  std::int32_t every;
  // Rings come only on blocks strictly past the offset. With every 4 and offset 4, block 4 itself
  // gets none and the first ring is on block 8.
  std::int32_t offset;
  std::vector<int> allowed;  // of blocks 0 .. 12
};

class RingPlacement : public testing::TestWithParam<RingCase> {};

TEST_P(RingPlacement, RingsComeOnTheBlocksTheRuleAllows) {
  const RingCase& c = GetParam();
  TrackGame game([&] {
    Kestro::Managers::StorageManager::SetInt("values.level", c.level);
    SettingsManager::application().blocksNumberWhereRingSpawned = c.every;
    SettingsManager::application().ringStartSpawnOffset = c.offset;
  });
  // Asks the rule for each index from 0 to 12 inclusive, so the expected lists state refusals as
  // well as permissions.
  std::vector<int> allowed;
  for (int b = 0; b <= 12; ++b)
    if (Managers::RingManager::IsRingSpawnAllowed(b)) allowed.push_back(b);
  EXPECT_EQ(allowed, c.allowed);
}

// The rule takes multiples of the first number that lie past the second: 3 and 2 give 3, 6, 9, 12.
// Zero switches rings off instead of dividing by it. On level 0 both numbers are ignored and every
// block, block 0 included, may hold a ring.
INSTANTIATE_TEST_SUITE_P(
    Cases, RingPlacement,
    testing::Values(RingCase{"EveryThirdAfterTwo", 4, 3, 2, {3, 6, 9, 12}},
                    RingCase{"EveryFourthAfterFour", 4, 4, 4, {8, 12}},
                    RingCase{"EveryBlockAfterOne", 2, 1, 1, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                    RingCase{"ZeroMeansNone", 4, 0, 0, {}},
                    RingCase{"TutorialEveryBlock", 0, 3, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}),
    [](const auto& info) { return std::string(info.param.name); });

// A controller over one fixture block, standing at a chosen block index.
class OneBlockController : public Controller {
 public:
  explicit OneBlockController(const BlockData& b) : block(&b) {}
  const std::vector<BlockData*>* GetBlocksData() override { return nullptr; }
  const BlockData* GetCurrentBlockData() override { return block; }
  float GetGenerationDistance() override { return 0.0f; }
  float GetCleaningDistance() override { return 1000.0f; }
  // Sets the index that the ring rule is asked about, without laying the blocks before it.
  void At(int index) { currentBlockIndex = index; }
  // Points at the caller's block and does not own it, so the block must outlive the controller.
  const BlockData* block;
};

TEST(RingPlacement, ARingEntryOnABlockTheRuleRefusesIsSkippedAndTheRestLaid) {
  TrackGame game([] {
    Kestro::Managers::StorageManager::SetInt("values.level", 4);
    SettingsManager::application().blocksNumberWhereRingSpawned = 3;
    SettingsManager::application().ringStartSpawnOffset = 2;
  });
  BlockData block;
  block.settings.length = 20;
  block.dynamicGenerationElementData.resize(2);
  // Entries name their element type by text. The first is the ring and the second a stand, so the
  // refused entry comes before the one that must still be laid.
  block.dynamicGenerationElementData[0].obstacleTypeString = DynamicGenerator::ringTypeName;
  block.dynamicGenerationElementData[1].obstacleTypeString = "Kestro.Application.Generation.Tribune";
  // Declared after the block and before the generator. Locals are destroyed in reverse order, so
  // neither outlives what it was built on.
  OneBlockController controller(block);
  DynamicGenerator generator(controller);
  // With every 3 and offset 2, block 4 is past the offset but no multiple of 3, so it is refused;
  // block 6 below meets both conditions.
  controller.At(4);
  EXPECT_TRUE(generator.IsCurrentElementRing(0));
  EXPECT_FALSE(generator.IsCanGenerateCurrentElement(0)) << "block 4 holds no ring";
  EXPECT_TRUE(generator.IsCanGenerateCurrentElement(1));
  generator.Generate();
  // Stops the test if the count is wrong, before index 0 is read. Exactly one element shows that
  // the refused entry was left out without ending the pass.
  ASSERT_EQ(generator.GetElementsCount(), 1);
  EXPECT_EQ(&generator.GetElements()[0]->GetType(), &Engine::TypeOf<Tribune>());
  controller.At(6);
  EXPECT_TRUE(generator.IsCanGenerateCurrentElement(0)) << "block 6 holds its ring";
  // Done while the controller and the block, both locals of this test, are still alive.
  generator.Reset();
}

// ---- the stands -----------------------------------------------------------------------------------

TEST(Tribune, EachTimeItIsLaidItDrawsFreshSpectatorsAndAStandMesh) {
  TrackGame game;
  // One flag for each viewer, in order, makes a crowd; the set drops repeats, so its size is the
  // number of different crowds.
  std::set<std::vector<bool>> crowds;
  std::set<const Engine::Render::Mesh*> meshes;
  int shown = 0, total = 0;
  for (int i = 0; i < 24; ++i) {
    Tribune& t = Kestro::Managers::PoolsManager::CreateElement<Tribune>();
    std::vector<bool> crowd;
    for (TribuneViewer* v : t.viewers) {
      crowd.push_back(v->object().activeSelf());
      shown += v->object().activeSelf() ? 1 : 0;
      ++total;
    }
    crowds.insert(crowd);
    meshes.insert(t.meshFilter->mesh);
    // Handed back in every round, so the next one can get the same stand again. The draw must
    // therefore happen each time a stand is handed out, not once when it is made.
    t.Destroy();
  }
  ASSERT_GT(total, 0);
  // At least 21 of the 24 draws must differ, which leaves room for a few chance repeats.
  EXPECT_GT(crowds.size(), 20u) << "a fresh set of spectators each time";
  EXPECT_EQ(meshes.size(), 2u) << "both stand meshes come up";
  // Taken over all viewers of all 24 draws, since a single crowd varies too much to judge. The
  // bounds are wide for the same reason.
  const double fraction = static_cast<double>(shown) / total;
  EXPECT_GT(fraction, 0.15);
  EXPECT_LT(fraction, 0.35) << "about one in four";
}

TEST(Tribune, StandsLayAfterTheLastBlockForEver) {
  TrackGame game;
  const float length = Managers::LevelsManager::GetLevelLength();
  game.race.runners = true;
  game.race.leading = length + 600.0f;
  // Both runners are past the end of the level, so whatever is laid ahead of them must be stands.
  game.race.last = length + 550.0f;
  GenerationManager::Step();
  int stands = 0;
  // Stands are elements of the dynamic generators, so the static ones are skipped.
  for (const auto& g : GenerationManager::GetBlocksController().GetGenerators())
    if (auto* d = dynamic_cast<const DynamicGenerator*>(g.get()))
      for (auto* e : d->GetElements())
        if (e->GetType().IsA(Engine::TypeOf<Tribune>())) ++stands;
  EXPECT_GE(stands, 2 * 8) << "two stands a block, all the way to the generation distance";
}

}  // namespace
}  // namespace Kestro::Application::Generation

namespace Kestro::Application::Generation {
namespace {

struct RaceThroughCase {
  const char* name;
  std::int32_t level;
};

class RaceThrough : public testing::TestWithParam<RaceThroughCase> {};

TEST_P(RaceThrough, AfterTheResetTheRaceMakesNoNewTrackElements) {
  TrackGame game([&] { Kestro::Managers::StorageManager::SetInt("values.level", GetParam().level); });
  // Adds up the elements of each pool whose type derives from GenerationElement. Elements on the
  // track and those waiting in a pool both count, so reuse leaves the sum alone and only a newly
  // made element raises it.
  auto made = [] {
    std::size_t n = 0;
    for (const auto& pool : Kestro::Managers::PoolsManager::GetAllPools())
      if (pool->GetReferenceType().IsA(Engine::TypeOf<GenerationElement>())) n += pool->GetElements().size();
    return n;
  };
  // Taken after the fixture has reset the game, so what was made up to then is allowed.
  const std::size_t before = made();
  // Runs 100 past the end of the level, so the change from blocks to stands is covered too.
  const float end = Managers::LevelsManager::GetLevelLength() + 100.0f;
  game.race.runners = true;
  // Moves in small steps, as a real race does, so that elements are cleaned behind the runners
  // while new ones are laid ahead. One long jump would ask for many more at once.
  for (float z = 0.0f; z < end; z += 0.5f) {
    game.race.leading = z + 6.0f;  // the leader a little ahead of the last runner
    game.race.last = z;
    GenerationManager::Step();
  }
  EXPECT_EQ(made(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaceThrough,
                         testing::Values(RaceThroughCase{"Tutorial", 0}, RaceThroughCase{"Level4", 4},
                                         RaceThroughCase{"Longest", 11}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kestro::Application::Generation
