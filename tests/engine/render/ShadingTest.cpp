/*
 * Checks the CPU shading formulas on plain numbers, with no world or GPU device: fog, overlay
 * blend, ambient and sunlight. Each test fills its own value structs and compares the returned
 * number or colour, so no state passes between them. The fog ramps run over a table of distances
 * in which each row becomes a test of its own.
 */
#include <gtest/gtest.h>

#include "engine/render/Shading.h"
#include "tests/support/ParamName.h"

namespace {

using namespace Engine::Render::Shading;

struct FogCase {
  float distance;
  float amount;
  float colourMix;
};

// fogDistances = (colourStart 10, colourRange 20, densityStart 20, densityRange 40).
void PrintTo(const FogCase& c, std::ostream* os) { *os << "at " << c.distance; }

class FogRamp : public ::testing::TestWithParam<FogCase> {};

TEST_P(FogRamp, AmountAndColourFollowTheDistances) {
  FogValues f;
  // Both ramps are (distance - start) / range, held to 0..1. At 30 the amount is (30 - 20) / 40 =
  // 0.25 while the colour is already (30 - 10) / 20 = 1.
  f.distances = {10, 20, 20, 40};
  f.startColor = {1, 0, 0, 1};
  f.endColor = {0, 0, 1, 1};
  const FogCase c = GetParam();
  EXPECT_NEAR(FogAmount(f, c.distance), c.amount, 1e-5f);
  const glm::vec3 colour = FogColor(f, c.distance);
  EXPECT_NEAR(colour.z, c.colourMix, 1e-5f);
  EXPECT_NEAR(colour.x, 1.0f - c.colourMix, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Distances, FogRamp,
                         ::testing::Values(FogCase{0, 0, 0}, FogCase{10, 0, 0}, FogCase{20, 0, 0.5f},
                                           FogCase{30, 0.25f, 1}, FogCase{60, 1, 1}, FogCase{500, 1, 1}),
                         Kestro::Testing::PrintedName());

TEST(Fog, DistanceIsHorizontalFromTheCameraPlusOffset) {
  FogValues f;
  f.offset = {0, 5, 0, 0};  // fog centre 5 units ahead of the camera
  // Height does not count: 25 along z less the offset of 5 leaves 20, whatever the 10 and -50 in
  // y.
  EXPECT_FLOAT_EQ(FogDistance(f, {0, 10, 0}, {0, -50, 25}), 20.0f);
  EXPECT_FLOAT_EQ(FogDistance(f, {3, 0, 0}, {3, 0, 5}), 0.0f);
}

TEST(Fog, ZeroRangeIsASharpStep) {
  FogValues f;
  f.distances = {0, 0, 10, 0};
  // The compares are exact: the start itself counts as full fog, and a NaN from 0 / 0 would fail
  // here.
  EXPECT_EQ(FogAmount(f, 9.99f), 0.0f);
  EXPECT_EQ(FogAmount(f, 10.0f), 1.0f);
}

TEST(Fog, FarSurfaceTakesTheFogColour) {
  FogValues f;
  f.distances = {0, 1, 0, 10};
  f.startColor = f.endColor = {0.2f, 0.4f, 0.6f, 1};
  const glm::vec3 c = ApplyFog(f, {1, 1, 1}, {0, 0, 0}, {0, 0, 100});
  EXPECT_NEAR(c.x, 0.2f, 1e-5f);
  EXPECT_NEAR(c.z, 0.6f, 1e-5f);
}

TEST(Overlay, AlphaBlendsTheFinalColourOverTheLitColour) {
  const glm::vec3 lit(0.2f, 0.4f, 0.6f);
  EXPECT_EQ(ApplyOverlay(lit, {1, 1, 1, 0}), lit);
  EXPECT_EQ(ApplyOverlay(lit, {1, 0, 0, 1}), glm::vec3(1, 0, 0));
  // Half way from 0.2 to 1 is 0.6, and from 0.6 to 1 is 0.8.
  const glm::vec3 half = ApplyOverlay(lit, {1, 1, 1, 0.5f});
  EXPECT_NEAR(half.x, 0.6f, 1e-6f);
  EXPECT_NEAR(half.z, 0.8f, 1e-6f);
  EXPECT_EQ(ApplyOverlay(lit, {1, 0, 0, 3.0f}), glm::vec3(1, 0, 0));  // alpha is clamped
}

TEST(Ambient, SkyAboveEquatorAtTheHorizonGroundBelow) {
  AmbientValues a{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  EXPECT_EQ(Ambient(a, {0, 1, 0}), glm::vec3(1, 0, 0));
  EXPECT_EQ(Ambient(a, {1, 0, 0}), glm::vec3(0, 1, 0));
  EXPECT_EQ(Ambient(a, {0, -1, 0}), glm::vec3(0, 0, 1));
}

TEST(Lit, SunLightsFacesTurnedToItAndShadowRemovesIt) {
  AmbientValues a{{0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}};
  // The sun vector is the way the light travels, so a +y normal faces it: ambient 0.1 + sun 1 =
  // 1.1, not capped at 1.
  const glm::vec3 down(0, -1, 0), base(1, 1, 1), sun(1, 1, 1);
  EXPECT_NEAR(Lit(base, a, {0, 1, 0}, down, sun, 1.0f).x, 1.1f, 1e-5f);
  EXPECT_NEAR(Lit(base, a, {0, 1, 0}, down, sun, 0.0f).x, 0.1f, 1e-5f);
  EXPECT_NEAR(Lit(base, a, {0, -1, 0}, down, sun, 1.0f).x, 0.1f, 1e-5f);
}

}  // namespace
