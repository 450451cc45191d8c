/*
 * Checks shuffles and random picks over vectors and linked lists, with generators of fixed seed so
 * that each run draws the same numbers. The shuffle tests repeat for six seeds because their
 * claims must hold whatever is drawn, while the pick tests rely on many draws from one seed. The
 * last test covers the form that takes no generator.
 */
#include "framework/resources/pools/RandomExtensions.h"

#include <list>
#include <numeric>
#include <set>
#include <stdexcept>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace Kestro::Extensions {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

class RandomSeeds : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomSeeds, AShuffleOfTwoAlwaysSwapsThem) {
  Engine::Random random(GetParam());
  std::vector<int> pair{1, 2};
  // A uniform shuffle would leave a pair as it was half of the time. This one has to swap for each
  // seed.
  Shuffle(pair, random);
  EXPECT_THAT(pair, ElementsAre(2, 1));
}

TEST_P(RandomSeeds, AListShuffleLeavesNoElementInPlace) {
  Engine::Random random(GetParam());
  std::vector<int> values(9);
  std::iota(values.begin(), values.end(), 0);
  Shuffle(values, random);
  // Each value equals its starting index, so a match would mean an element that ended up where it
  // began.
  for (int i = 0; i < 9; ++i) EXPECT_NE(values[static_cast<std::size_t>(i)], i);
  EXPECT_THAT(values, UnorderedElementsAreArray({0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_P(RandomSeeds, ASequenceShuffleKeepsEveryElement) {
  Engine::Random random(GetParam());
  const std::list<int> values{1, 2, 3, 4, 5};
  EXPECT_THAT(Shuffled(values, random), UnorderedElementsAreArray({1, 2, 3, 4, 5}));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSeeds, ::testing::Values(0u, 1u, 7u, 42u, 1234u, 99999u));

TEST(RandomExtensions, RandomPicksEveryIndexOfAListAndOfASequence) {
  Engine::Random random(3);
  const std::vector<int> list{10, 20, 30};
  const std::list<int> sequence{10, 20, 30};
  std::set<int> fromList, fromSequence;
  for (int i = 0; i < 200; ++i) {
    fromList.insert(Random(list, random));
    fromSequence.insert(Random(sequence, random));
  }
  EXPECT_THAT(fromList, ElementsAre(10, 20, 30));
  EXPECT_THAT(fromSequence, ElementsAre(10, 20, 30));
}

TEST(RandomExtensions, RandomOfAnEmptyCollectionIsAnIndexError) {
  Engine::Random random(1);
  std::vector<int> empty;
  const std::list<int> emptyList;
  EXPECT_THROW(Random(empty, random), std::out_of_range);
  EXPECT_THROW(Random(emptyList, random), std::out_of_range);
}

TEST(RandomExtensions, TheFormsWithoutAGeneratorDrawFromTheWorld) {
  // Both worlds get the seed 5, so their generators yield the same draws, and equal results show
  // that the short form used b's generator.
  Engine::World a(5), b(5);
  std::vector<int> first{1, 2, 3, 4, 5, 6}, second{1, 2, 3, 4, 5, 6};
  Shuffle(first, a.random());
  Shuffle(second);  // b is the current world
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace Kestro::Extensions
