/*
 * Checks the easing curves as pure functions of a curve and a time, with no tween or world
 * involved. Some tests hold for whole groups of curves (fixed ends, mirroring, symmetry), while a
 * table pins single values worked out from the formulas. The curve's name goes into the failure
 * message, because one loop body serves many curves.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace Engine::Tweening {
namespace {

// This list is kept by hand: a curve left out of it is not covered by the end point test.
constexpr Ease kAll[] = {
    Ease::Linear,     Ease::InSine,      Ease::OutSine,     Ease::InOutSine,  Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,     Ease::OutCubic,    Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,     Ease::OutQuint,    Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,      Ease::OutCirc,     Ease::InOutCirc,  Ease::InBack,     Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic,   Ease::OutElastic,  Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : kAll) {
    SCOPED_TRACE(EaseName(e));
    EXPECT_FLOAT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(e, 1.0f), 1.0f);
    // Just inside the ends the curves are continuous with them.
    EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 0.01f);
    // The tolerance is wide because some curves are steep at an end: a millionth before 1, InCirc
    // is still about sqrt(2e-6) = 0.0014 short, and OutExpo about 2^-10 = 0.001.
    EXPECT_NEAR(Evaluate(e, 1.0f - 1e-6f), 1.0f, 0.01f);
  }
}

TEST(Ease, TimeOutsideTheRangeIsClamped) {
  // Without the clamp, InQuad at 3 would give 9.
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutBack, -2.0f), 0.0f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 3.0f), 1.0f);
}

struct Midpoint {
  Ease ease;
  float t;
  float expected;
};

TEST(Ease, KnownValuesInBetween) {
  const float kPi = 3.14159265f;
  // An in-out curve is its in curve at half size, then the mirror image: InOutQuad at 0.25 is
  // InQuad(0.5) / 2 = 0.125, and at 0.75 it is 1 - 0.125 = 0.875. The back and elastic curves
  // leave 0..1 on purpose, so InBack at 0.5 is about -0.088.
  const Midpoint cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(kPi / 4.0f)},
      {Ease::OutSine, 0.5f, std::sin(kPi / 4.0f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 1.0f - 0.03125f},
      {Ease::InOutQuint, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 1.0f - 0.03125f},
      {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
      {Ease::OutBack, 0.5f, 1.0f - (2.70158f * 0.125f - 1.70158f * 0.25f)},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutElastic, 0.1f, 1.25f},
      {Ease::InElastic, 0.9f, -0.25f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);
  }
}

TEST(Ease, InAndOutMirrorEachOther) {
  // Each in curve is its out curve turned half way round: InQuad(0.1) = 0.01 and OutQuad(0.9) =
  // 0.99 add up to 1.
  const Ease pairs[][2] = {{Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},
                           {Ease::InCubic, Ease::OutCubic}, {Ease::InExpo, Ease::OutExpo},
                           {Ease::InCirc, Ease::OutCirc},   {Ease::InBack, Ease::OutBack},
                           {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
  for (const auto& p : pairs)
    for (float t : {0.1f, 0.37f, 0.8f}) {
      SCOPED_TRACE(EaseName(p[0]));
      EXPECT_NEAR(Evaluate(p[0], t), 1.0f - Evaluate(p[1], 1.0f - t), 1e-4f);
    }
}

TEST(Ease, BackOvershootsAndInOutCurvesAreSymmetric) {
  float peak = 0.0f;
  // The true peak is about 1.1, so sampling in steps of 0.01 clears the 1.05 bound with room to
  // spare.
  for (int i = 0; i <= 100; ++i) peak = std::fmax(peak, Evaluate(Ease::OutBack, i / 100.0f));
  EXPECT_GT(peak, 1.05f);
  for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine, Ease::InOutCirc, Ease::InOutBounce})
    EXPECT_NEAR(Evaluate(e, 0.3f), 1.0f - Evaluate(e, 0.7f), 1e-4f) << EaseName(e);
}

}  // namespace
}  // namespace Engine::Tweening
