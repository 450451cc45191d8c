/*
 * Checks that equal seeds repeat the same draws and that integer and float ranges respect their
 * bounds.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

namespace {

TEST(Random, SameSeedGivesSameDraws) {
  Engine::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const float x = a.Range(0.0f, 10.0f);
    EXPECT_EQ(x, b.Range(0.0f, 10.0f));
    // One difference within 100 draws is enough, as single draws of different seeds may coincide.
    differs |= x != c.Range(0.0f, 10.0f);
  }
  EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangeExcludesTheUpperEnd) {
  Engine::Random r(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(-2, 3);
    EXPECT_GE(v, -2);
    EXPECT_LT(v, 3);
    seen.insert(v);
  }
  // All of -2, -1, 0, 1 and 2 must turn up.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(r.Range(4, 4), 4);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(r.Range(5, 1), 5);
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
  Engine::Random r(7);
  for (int i = 0; i < 2000; ++i) {
    const float v = r.Range(1.5f, 2.5f);
    EXPECT_GE(v, 1.5f);
    EXPECT_LE(v, 2.5f);
  }
  EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
