/*
 * Compares volume roll-off with gains worked out by hand. The first tests ask a VolumeCurve
 * directly; the last one goes through RolloffGain of an AudioSource, whose Custom mode reads such
 * a curve too. Gains are compared with a tolerance because they come from float arithmetic.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/VolumeCurve.h"

namespace Engine::Audio {
namespace {

TEST(VolumeCurve, EvaluatesBetweenAndBeyondItsKeys) {
  const VolumeCurve curve({{0.0f, 1.0f}, {0.2f, 0.8f}, {0.5f, 0.2f}, {1.0f, 0.0f}});
  struct Case { float x; float gain; };
  // Between two keys the gain runs in a straight line: 0.35 is half way from 0.2 to 0.5, so it
  // gives (0.8 + 0.2) / 2 = 0.5. Beyond either end the gain of the nearest key holds.
  for (const Case c : {Case{-1.0f, 1.0f}, Case{0.0f, 1.0f}, Case{0.1f, 0.9f}, Case{0.2f, 0.8f}, Case{0.35f, 0.5f},
                       Case{0.75f, 0.1f}, Case{1.0f, 0.0f}, Case{3.0f, 0.0f}})
    EXPECT_NEAR(curve.Evaluate(c.x), c.gain, 1e-6f) << c.x;
}

TEST(VolumeCurve, UnsortedKeysEvaluateLikeSortedOnes) {
  const VolumeCurve sorted({{0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}});
  const VolumeCurve shuffled({{1.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}});
  for (float x : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) EXPECT_FLOAT_EQ(shuffled.Evaluate(x), sorted.Evaluate(x)) << x;
}

TEST(VolumeCurve, DefaultsAndEdgeCases) {
  EXPECT_FLOAT_EQ(VolumeCurve().Evaluate(0.5f), 1.0f);  // no keys: no roll-off
  EXPECT_FLOAT_EQ(VolumeCurve::Linear().Evaluate(0.25f), 0.75f);
  const VolumeCurve single({{0.3f, 0.4f}});
  EXPECT_FLOAT_EQ(single.Evaluate(0.0f), 0.4f);
  EXPECT_FLOAT_EQ(single.Evaluate(1.0f), 0.4f);
  const VolumeCurve step({{0.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f}});  // a cliff at half way
  EXPECT_FLOAT_EQ(step.Evaluate(0.49f), 1.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(0.51f), 0.0f);
}

TEST(AudioSourceRolloff, ModesGiveTheirGainOverDistance) {
  AudioSource source;  // not attached: only the roll-off maths
  source.minDistance = 2.0f;
  source.maxDistance = 100.0f;
  struct Case { RolloffMode mode; float distance; float gain; };
  // Logarithmic is minDistance / distance with the distance held within 2 to 100: 2 / 8 = 0.25,
  // and 400 counts as 100, giving 0.02. Linear falls between the two limits: (100 - 51) / 98 =
  // 0.5. Custom reads the curve at distance / maxDistance, so 30 gives x = 0.3 and gain 0.7.
  const Case cases[] = {
      {RolloffMode::Logarithmic, 0.0f, 1.0f},  {RolloffMode::Logarithmic, 2.0f, 1.0f},
      {RolloffMode::Logarithmic, 8.0f, 0.25f}, {RolloffMode::Logarithmic, 400.0f, 0.02f},
      {RolloffMode::Linear, 1.0f, 1.0f},       {RolloffMode::Linear, 51.0f, 0.5f},
      {RolloffMode::Linear, 100.0f, 0.0f},     {RolloffMode::Linear, 150.0f, 0.0f},
      {RolloffMode::Custom, 0.0f, 1.0f},       {RolloffMode::Custom, 30.0f, 0.7f},
      {RolloffMode::Custom, 100.0f, 0.0f},     {RolloffMode::Custom, 300.0f, 0.0f},
  };
  for (const Case& c : cases) {
    source.rolloffMode = c.mode;
    EXPECT_NEAR(source.RolloffGain(c.distance), c.gain, 1e-5f) << static_cast<int>(c.mode) << " at " << c.distance;
  }
  source.SetCustomCurve(VolumeCurve({{0.0f, 0.5f}, {1.0f, 0.5f}}));
  EXPECT_EQ(source.rolloffMode, RolloffMode::Custom);
  EXPECT_FLOAT_EQ(source.RolloffGain(40.0f), 0.5f);
}

}  // namespace
}  // namespace Engine::Audio
