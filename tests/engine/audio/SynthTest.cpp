/*
 * Checks the synthesizer from its parts to the finished game sounds: clip length, wave pitch,
 * envelopes, note names, recipe parsing and loops. Recipes are built in code or parsed from text,
 * rendered with Synthesize, and the samples measured by zero crossings, peaks or RMS. Pitch
 * tolerances allow for the crossings in a window being a whole number. The last tests read the
 * recipes in the assets folder, so editing one of those can make them fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/Synth.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace Engine::Audio {
namespace {

using Testing::Rms;
using Testing::ToneClip;
using Testing::ZeroCrossingRate;

TEST(Synth, ClipLengthFollowsTheLongestLayerOrTheGivenLength) {
  SynthRecipe recipe;
  recipe.sampleRate = 20000;
  SynthLayer a;
  a.duration = 0.5f;
  SynthLayer b;
  // Layer b ends at 0.25 + 0.5 = 0.75 s, later than a, and so sets the length: 15000 frames at
  // 20000 Hz.
  b.start = 0.25f;
  b.duration = 0.5f;
  recipe.layers = {a, b};
  const AudioClip derived = Synthesize(recipe);
  EXPECT_EQ(derived.samplesPerChannel(), 15000);
  EXPECT_NEAR(derived.length(), 0.75f, 1e-6f);
  EXPECT_EQ(derived.frequency(), 20000);

  // A given length wins over the layers: 2 s are 40000 frames, and the second channel doubles the
  // samples but not the frames.
  recipe.length = 2.0f;
  recipe.channels = 2;
  const AudioClip fixed = Synthesize(recipe);
  EXPECT_EQ(fixed.samplesPerChannel(), 40000);
  EXPECT_EQ(fixed.samples().size(), 80000u);
  EXPECT_NEAR(fixed.length(), 2.0f, 1e-6f);
}

TEST(Synth, SineFrequencyMatchesItsZeroCrossings) {
  for (float hz : {110.0f, 440.0f, 1000.0f, 3520.0f}) {
    const AudioClip clip = ToneClip(hz, 1.0f);
    // Over one second a crossing lost at the edge costs 1 Hz, which the tolerance of 1.5 covers.
    EXPECT_NEAR(ZeroCrossingRate(clip.samples(), 1, 0, 44100, 0, 44100), hz, 1.5) << hz << " Hz";
  }
}

TEST(Synth, EveryWaveHasTheRequestedPitch) {
  // Noise is left out because it has no pitch to measure.
  for (Wave wave : {Wave::Square, Wave::Saw, Wave::Triangle}) {
    const AudioClip clip = ToneClip(250.0f, 1.0f, 44100, wave);
    EXPECT_NEAR(ZeroCrossingRate(clip.samples(), 1, 0, 44100, 0, 44100), 250.0, 2.0) << static_cast<int>(wave);
  }
}

TEST(Synth, ExponentialSweepRisesFromStartToEnd) {
  SynthRecipe recipe;
  SynthLayer layer;
  layer.frequency = 200.0f;
  // At fraction x of the sweep the pitch is 200 * 4^x, so halfway it is 400 Hz, where a linear
  // sweep would already be at 500.
  layer.frequencyEnd = 800.0f;
  layer.duration = 2.0f;
  layer.envelope = Envelope{0, 0, 1, 0};
  recipe.layers = {layer};
  const AudioClip clip = Synthesize(recipe);
  const auto& s = clip.samples();
  // Over the first and last tenth the pitch is close to the ends of the sweep.
  EXPECT_NEAR(ZeroCrossingRate(s, 1, 0, 44100, 0, 4410), 200.0 * std::pow(4.0, 0.05), 15.0);
  EXPECT_NEAR(ZeroCrossingRate(s, 1, 0, 44100, 44100 * 2 - 4410, 4410), 800.0 * std::pow(4.0, -0.05), 25.0);
  // Halfway, an exponential sweep sits at the geometric mean.
  EXPECT_NEAR(ZeroCrossingRate(s, 1, 0, 44100, 44100 - 2205, 4410), 400.0, 15.0);
}

TEST(Synth, EnvelopeLevelFollowsAttackDecaySustainRelease) {
  const Envelope e{0.1f, 0.2f, 0.5f, 0.2f};
  struct Case { float t; float level; };
  // With a voice of 1 s the release starts at 0.8 s. At 0.2 s the decay is halfway from 1 to 0.5,
  // giving 0.75; at 0.9 s the release is halfway from 0.5 to 0, giving 0.25. Past the end the
  // level stays 0.
  for (const Case c : {Case{0.0f, 0.0f}, Case{0.05f, 0.5f}, Case{0.1f, 1.0f}, Case{0.2f, 0.75f}, Case{0.3f, 0.5f},
                       Case{0.6f, 0.5f}, Case{0.8f, 0.5f}, Case{0.9f, 0.25f}, Case{1.0f, 0.0f}, Case{1.2f, 0.0f}})
    EXPECT_NEAR(e.Level(c.t, 1.0f), c.level, 1e-5f) << "t = " << c.t;
  // A voice too short for its attack releases from the level it reached.
  EXPECT_NEAR(e.Level(0.0f, 0.1f), 0.0f, 1e-6f);
  // The attack alone would have reached 0.9 by now; the release has to bring the level close to 0
  // before the voice ends.
  EXPECT_LT(e.Level(0.09f, 0.1f), 0.05f);
}

TEST(Synth, RenderedAmplitudeFollowsTheEnvelope) {
  SynthRecipe recipe;
  SynthLayer layer;
  layer.frequency = 1000.0f;
  layer.duration = 1.0f;
  layer.envelope = Envelope{0.1f, 0.2f, 0.5f, 0.2f};
  recipe.layers = {layer};
  const AudioClip clip = Synthesize(recipe);
  const auto peakAround = [&](float t) {
    const auto at = static_cast<std::size_t>(t * 44100);
    float peak = 0;
    // The 44 samples are about one period of the 1000 Hz tone, so the window catches a crest
    // wherever it lies. A time nearer than 22 samples to either end of the clip would index
    // outside it.
    for (std::size_t i = at - 22; i < at + 22; ++i) peak = std::max(peak, std::abs(clip.samples()[i]));
    return peak;
  };
  EXPECT_NEAR(peakAround(0.1f), 1.0f, 0.02f);
  EXPECT_NEAR(peakAround(0.5f), 0.5f, 0.02f);
  EXPECT_NEAR(peakAround(0.9f), 0.25f, 0.02f);
  // Halfway up the attack the level is 0.5; the bit above allows for the rise within the window.
  EXPECT_LT(peakAround(0.05f), 0.52f);
}

// Combines seeded noise with a tone that has vibrato and a moving filter, so the comparison covers
// those steps too. Only the seed differs between calls.
SynthRecipe NoisyRecipe(std::uint32_t seed) {
  SynthRecipe recipe;
  recipe.seed = seed;
  SynthLayer noise;
  noise.wave = Wave::Noise;
  noise.frequency = 0.0f;
  noise.duration = 0.2f;
  SynthLayer tone;
  tone.duration = 0.2f;
  tone.vibrato = Modulation{6.0f, 0.05f};
  tone.filter = FilterSettings{FilterType::Lowpass, 2000.0f, 300.0f, 1.0f};
  recipe.layers = {noise, tone};
  return recipe;
}

TEST(Synth, RenderingIsDeterministicForASeed) {
  const AudioClip a = Synthesize(NoisyRecipe(7));
  const AudioClip b = Synthesize(NoisyRecipe(7));
  const AudioClip c = Synthesize(NoisyRecipe(8));
  EXPECT_EQ(a.samples(), b.samples());
  EXPECT_NE(a.samples(), c.samples());
  // Two silent clips would be equal as well, so the render must be shown to contain sound.
  EXPECT_GT(Rms(a.samples()), 0.05);
}

TEST(Synth, NotesPlayAtTheirBeats) {
  const SynthRecipe recipe = ParseSynthRecipe(R"(
layers:
  - wave: sine
    tempo: 120
    envelope: {attack: 0, release: 0}
    notes: "A4:1 -:1 A5:2"
)", "notes.yaml");
  const AudioClip clip = Synthesize(recipe);
  ASSERT_NEAR(clip.length(), 2.0f, 1e-4f);  // four beats at 120 a minute
  const auto& s = clip.samples();
  EXPECT_NEAR(ZeroCrossingRate(s, 1, 0, 44100, 0, 22050), 440.0, 3.0);
  // A margin of 100 samples on each side keeps the edges of the neighbouring notes out of the
  // measurement.
  EXPECT_LT(Rms(s, 22050 + 100, 22050 - 200), 1e-6);  // the rest
  EXPECT_NEAR(ZeroCrossingRate(s, 1, 0, 44100, 44100, 44100), 880.0, 3.0);
}

TEST(Synth, LoopingRecipesWrapTheirTailToTheStart) {
  const char* text = R"(
length: 1.0
loop: %s
layers:
  - wave: sine
    start: 0.9
    duration: 0.3
    envelope: {attack: 0, release: 0}
)";
  char buffer[256];
  // The two recipes differ in nothing but the loop flag, so any difference between the clips comes
  // from it.
  std::snprintf(buffer, sizeof buffer, text, "true");
  const AudioClip looped = Synthesize(ParseSynthRecipe(buffer, "wrap.yaml"));
  std::snprintf(buffer, sizeof buffer, text, "false");
  const AudioClip cut = Synthesize(ParseSynthRecipe(buffer, "cut.yaml"));
  // The layer runs on to 1.2 s, but the given length holds both clips to 1 s.
  ASSERT_EQ(looped.samplesPerChannel(), 44100);
  ASSERT_EQ(cut.samplesPerChannel(), 44100);
  // The 0.2 s beyond the end land at the start when looping, so the first 0.1 s carries the full
  // tone, with an RMS near 0.707. Without loop that tail is dropped and the start stays silent.
  EXPECT_GT(Rms(looped.samples(), 0, 4410), 0.5);
  EXPECT_LT(Rms(cut.samples(), 0, 4410), 1e-6);
}

TEST(Synth, NoteNamesGiveEqualTemperedPitches) {
  struct Case { const char* name; float hz; };
  // Each semitone is a factor of 2^(1/12) from A4: C4 lies nine below, 440 * 2^(-9/12) = 261.626.
  // Octave numbers change at C, so B3 is the note just under C4.
  for (const Case c : {Case{"A4", 440.0f}, Case{"A5", 880.0f}, Case{"C4", 261.626f}, Case{"C#4", 277.183f},
                       Case{"Db4", 277.183f}, Case{"B3", 246.942f}, Case{"A0", 27.5f}})
    EXPECT_NEAR(NoteFrequency(c.name), c.hz, 0.01f) << c.name;
  // Names that cannot be read give 0 instead of throwing, so a caller has to check for 0.
  for (const char* bad : {"", "H4", "A", "A4x", "#4"}) EXPECT_EQ(NoteFrequency(bad), 0.0f) << bad;
}

TEST(SynthRecipeFile, ErrorsNameTheFileTheLineAndTheKey) {
  struct Case { const char* text; const char* expected; };
  // Each expected text is part of the message. The line is asked for where a wrong entry stands on
  // it; for YAML that does not parse, the file name is enough.
  const Case cases[] = {
      {"layers:\n  - wave: sine\n    duration: 0.1\n    freqency: 5\n", "bad.yaml:4: key 'freqency'"},
      {"layers:\n  - wave: organ\n    duration: 0.1\n", "bad.yaml:2: key 'wave'"},
      {"layers:\n  - wave: sine\n    duration: fast\n", "bad.yaml:3: key 'duration'"},
      {"layers:\n  - wave: sine\n", "key 'duration'"},
      {"gain: 1\n", "key 'layers'"},
      {"layers:\n  - notes: \"A4:1 Q9:1\"\n", "bad.yaml:2: key 'notes'"},
      {"layers:\n  - notes: \"A4:zero\"\n", "key 'notes'"},
      {"channels: 3\nlayers:\n  - duration: 1\n", "bad.yaml:1: key 'channels'"},
      {"layers:\n  - duration: 1\n    filter: {type: comb}\n", "bad.yaml:3: key 'type'"},
      {"layers: [\n", "bad.yaml:"},
  };
  for (const Case& c : cases) {
    try {
      (void)ParseSynthRecipe(c.text, "bad.yaml");
      // Records the failure and goes on, so one accepted text does not hide the cases after it.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(SynthRecipeFile, EveryGameRecipeSynthesises) {
  struct Case { const char* name; float minLength; float maxLength; };
  // Equal bounds, as for the two 1 s loops, demand that exact length; the others only need to fall
  // within a range.
  const Case cases[] = {
      {"click", 0.01f, 0.2f},   {"coin", 0.2f, 1.0f},  {"pole_twang", 0.2f, 1.0f}, {"thud", 0.1f, 0.6f},
      {"crunch", 0.1f, 0.6f},   {"whoosh", 0.3f, 1.5f}, {"jump", 0.05f, 0.5f},      {"land", 0.05f, 0.5f},
      {"laser_loop", 1.0f, 1.0f}, {"helicopter_loop", 1.0f, 1.0f}, {"theme", 8.0f, 16.0f},
  };
  const std::string folder = std::string(KESTRO_SOURCE_DIR) + "/assets/Audio/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AudioClip clip = SynthesizeFile(folder + c.name + ".yaml");
    EXPECT_GE(clip.length(), c.minLength - 1e-4f);
    EXPECT_LE(clip.length(), c.maxLength + 1e-4f);
    EXPECT_GT(Rms(clip.samples()), 0.02);  // audible
    // Compares magnitudes, so a deep negative sample counts as the peak too; beyond 1 it would be
    // outside full scale.
    const auto peak = std::max_element(clip.samples().begin(), clip.samples().end(),
                                       [](float a, float b) { return std::abs(a) < std::abs(b); });
    EXPECT_LE(std::abs(*peak), 1.0f);
  }
}

}  // namespace
}  // namespace Engine::Audio

namespace Engine::Audio {
namespace {

// A looping source goes straight from the last frame to the first, and a jump there larger than
// the sound's own steps would be heard as a click on each pass.
TEST(SynthRecipeFile, LoopingGameSoundsJoinWithoutAClick) {
  for (const char* name : {"laser_loop", "helicopter_loop", "theme"}) {
    SCOPED_TRACE(name);
    const AudioClip clip = SynthesizeFile(std::string(KESTRO_SOURCE_DIR) + "/assets/Audio/" + name + ".yaml");
    const int frames = clip.samplesPerChannel();
    // Channels are checked one by one, since one side can click while the other joins smoothly.
    for (int ch = 0; ch < clip.channels(); ++ch) {
      // The step from the last sample back to the first is no bigger than the steps inside.
      float largestStep = 0.0f;
      for (int i = 1; i < frames; ++i) largestStep = std::max(largestStep, std::abs(clip.Sample(i, ch) - clip.Sample(i - 1, ch)));
      EXPECT_LE(std::abs(clip.Sample(0, ch) - clip.Sample(frames - 1, ch)), largestStep) << ch;
    }
  }
}

}  // namespace
}  // namespace Engine::Audio
