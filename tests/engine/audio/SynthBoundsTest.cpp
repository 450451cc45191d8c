// Damaged sound recipes and mixers: numbers are checked for their range where they are read (a
// recipe's samples are made in memory), and yaml-cpp's own refusals still name the file.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Synth.h"

namespace Engine::Audio {
namespace {

// One damaged document together with the words its error has to contain.
struct SoundCase {
  // This becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Chooses the parser: the mixer's if true, the sound recipe's if false.
  bool mixer;
  std::string yaml;
  // Only a part of the message; some cases leave out the file and line and pin just the reason.
  const char* mentions;
};

class DamagedSounds : public ::testing::TestWithParam<SoundCase> {};

TEST_P(DamagedSounds, FailWithFileLineAndKey) {
  const SoundCase& c = GetParam();
  // An exception that is not a runtime_error is not caught here and fails the case through
  // GoogleTest.
  try {
    // The text is parsed from memory; the path is a label that the message has to repeat.
    if (c.mixer) (void)AudioMixer::Parse(c.yaml, "Audio/mixer.yaml");
    else (void)ParseSynthRecipe(c.yaml, "Audio/coin.yaml");
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
  }
}

// Some cases pass the check of each single number and must fail on the result. In RepeatsAddingUp,
// 1000 repeats 200 s apart reach about 200,000 s. In ManyBeats, 1e30 is positive and finite, so it
// is the layer's end that is refused, while inf already fails as a beat count. MixerAliasBomb
// multiplies its values about twentyfold with each alias level, so four short lines stand for some
// 200,000 values. DeepNesting opens 100,000 lists, far more than a parser that recurses for each
// could be sure to have stack for.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSounds,
    ::testing::Values(
        SoundCase{"AnOctaveBeyondInt", false, "layers:\n  - notes: \"C99999999999:1\"\n",
                  "coin.yaml:2: key 'notes': 'C99999999999' is not a note name"},
        SoundCase{"AYearLong", false, "layers:\n  - duration: 31536000\n", "coin.yaml:2: key 'duration': must be at most 300 seconds"},
        SoundCase{"RepeatedForever", false, "layers:\n  - duration: 1\n    repeat: 2000000000\n", "key 'repeat': must lie in [1, 1000]"},
        SoundCase{"RepeatsAddingUp", false, "layers:\n  - duration: 1\n    repeat: 1000\n    interval: 200\n",
                  "coin.yaml:2: key 'layer': the layer ends after"},
        SoundCase{"InfiniteLength", false, "length: .inf\nlayers:\n  - duration: 1\n", "coin.yaml:1: key 'length'"},
        SoundCase{"NanVolume", false, "layers:\n  - duration: 1\n    volume: .nan\n", "key 'volume': expected a finite number"},
        SoundCase{"InfiniteBeats", false, "layers:\n  - notes: \"A4:inf\"\n", "beats must be a positive number"},
        SoundCase{"ManyBeats", false, "layers:\n  - notes: \"A4:1e30\"\n", "the layer ends after"},
        SoundCase{"UltrasonicFrequency", false, "layers:\n  - frequency: 1e9\n    duration: 1\n", "key 'frequency': must lie in [0, 96000]"},
        SoundCase{"AMapAsAKey", false, "? {a: 1}\n: 2\nlayers: []\n", "coin.yaml:1: key 'recipe': a key must be a plain name"},
        SoundCase{"AMapAsALayerKey", false, "layers:\n  - ? [wave]\n    : sine\n", "coin.yaml:2: key 'layer': a key must be a plain name"},
        SoundCase{"NotesAsAMap", false, "layers:\n  - notes: {a: 1}\n", "coin.yaml:2: key 'notes': expected text"},
        SoundCase{"DeepNesting", false, std::string(100000, '['), "coin.yaml:1: lists and maps are nested deeper"},
        SoundCase{"MixerMapKey", true, "groups:\n  - ? {name: a}\n    : x\n", "mixer.yaml:2: key 'group': a key must be a plain name"},
        SoundCase{"MixerInfiniteVolume", true, "groups:\n  - name: Master\n    volume: .inf\n", "mixer.yaml:3: key 'volume'"},
        SoundCase{"MixerAliasBomb", true,
                  "a: &a [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]\n"
                  "b: &b [*a, *a, *a, *a, *a, *a, *a, *a, *a, *a, *a, *a, *a, *a, *a, *a, *a, *a, *a, *a]\n"
                  "c: &c [*b, *b, *b, *b, *b, *b, *b, *b, *b, *b, *b, *b, *b, *b, *b, *b, *b, *b, *b, *b]\n"
                  "groups: [*c, *c, *c, *c, *c, *c, *c, *c, *c, *c, *c, *c, *c, *c, *c, *c, *c, *c, *c, *c, *c, *c, *c, *c, *c]\n",
                  "mixer.yaml:4: the document holds more than 200000 values"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SynthBounds, NoteNamesKeepToAudibleOctaves) {
  // C10 is six octaves above C4, 261.626 * 64 or about 16.7 kHz. C11 would be twice that, and a
  // refused name gives 0.
  EXPECT_GT(NoteFrequency("C10"), 0.0f);
  EXPECT_EQ(NoteFrequency("C11"), 0.0f);
  // The octave number does not fit in a 32-bit int, so it has to be refused and not wrapped into a
  // valid octave.
  EXPECT_EQ(NoteFrequency("C99999999999"), 0.0f);
  EXPECT_NEAR(NoteFrequency("A4"), 440.0f, 1e-3f);
}

}  // namespace
}  // namespace Engine::Audio
