/*
 * Checks the mixer's arithmetic and its file format without listening to any sound. Some tests
 * load the shipped mixer file, others build groups by hand or parse short texts. Parameters are
 * written by name, land on a group's volume or lowpass, and are then read back from the parameter,
 * the group or the sources playing through it. Volumes are in decibels and gains are linear
 * factors that multiply down the group tree.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/audio/AudioWorld.h"

namespace Engine::Audio {
namespace {

using Testing::AudioWorld;
using Testing::ToneClip;

// Loads the mixer anew on each call, so values written by one test do not reach the next.
std::unique_ptr<AudioMixer> GameMixer() {
  return AudioMixer::Load(std::string(KESTRO_SOURCE_DIR) + "/assets/Audio/mixer.yaml");
}

TEST(AudioMixer, GameMixerExposesGameplayVolumeAndMusicLowpass) {
  const auto mixer = GameMixer();
  EXPECT_EQ(mixer->name(), "Main");
  EXPECT_EQ(mixer->ExposedParameterNames(), (std::vector<std::string>{"volumeGameFX", "lowpass"}));
  // Starts at a number that neither parameter is expected to hold, so a GetFloat that leaves it
  // alone cannot pass.
  float value = 123.0f;
  ASSERT_TRUE(mixer->GetFloat("volumeGameFX", value));
  EXPECT_FLOAT_EQ(value, 0.0f);
  ASSERT_TRUE(mixer->GetFloat("lowpass", value));
  EXPECT_FLOAT_EQ(value, kOpenCutoffHz);
  for (const char* group : {"GameFX", "UI", "Music"}) {
    ASSERT_NE(mixer->FindGroup(group), nullptr) << group;
    EXPECT_EQ(mixer->FindGroup(group)->parent(), mixer->master());
  }
}

// Out-of-range values are clamped, not refused: SetFloat still returns true. Volume is held to -80
// to 20 dB and the cutoff to 10 to 22000 Hz, so -200 reads back as -80 and 96000 as 22000.
TEST(AudioMixer, ParametersReadBackWhatWasWrittenWithinTheirRange) {
  const auto mixer = GameMixer();
  struct Case { const char* name; float written; float read; };
  for (const Case c : {Case{"volumeGameFX", -12.5f, -12.5f}, Case{"volumeGameFX", -200.0f, -80.0f},
                       Case{"volumeGameFX", 50.0f, 20.0f}, Case{"lowpass", 800.0f, 800.0f},
                       Case{"lowpass", 1.0f, 10.0f}, Case{"lowpass", 96000.0f, 22000.0f}}) {
    ASSERT_TRUE(mixer->SetFloat(c.name, c.written));
    float value = 0.0f;
    ASSERT_TRUE(mixer->GetFloat(c.name, value));
    EXPECT_FLOAT_EQ(value, c.read) << c.name << " " << c.written;
  }
  // The cases share one mixer, so each group must now hold the last clamped write: 96000 became
  // 22000 and 50 became 20.
  EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->lowpassCutoff(), 22000.0f);
  EXPECT_FLOAT_EQ(mixer->FindGroup("GameFX")->volume(), 20.0f);
}

TEST(AudioMixer, UnknownParametersAreRefusedAndLeaveTheValue) {
  const auto mixer = GameMixer();
  float value = 7.0f;
  // Differs from the real name just in the case of its last letter, so names are case sensitive.
  EXPECT_FALSE(mixer->GetFloat("volumeGameFx", value));
  EXPECT_FLOAT_EQ(value, 7.0f);
  EXPECT_FALSE(mixer->SetFloat("volume", -10.0f));
  // The name is already taken in the shipped mixer, and exposing it a second time throws.
  EXPECT_THROW(mixer->ExposeParameter("lowpass", *mixer->master(), MixerProperty::Lowpass), std::invalid_argument);
  AudioMixer other("Other");
  // Has the same name as a group of the first mixer, so the refusal must go by which mixer owns
  // the group, not by its name.
  AudioMixerGroup& foreign = other.AddGroup("Master");
  EXPECT_THROW(mixer->ExposeParameter("x", foreign, MixerProperty::Volume), std::invalid_argument);
}

TEST(AudioMixer, GroupGainAndFilterPassDownToChildren) {
  AudioMixer mixer;
  AudioMixerGroup& master = mixer.AddGroup("Master");
  // Given no parent, yet the gain expected below needs it to sit under Master.
  AudioMixerGroup& fx = mixer.AddGroup("FX");
  AudioMixerGroup& hits = mixer.AddGroup("Hits", &fx);
  master.SetVolume(-6.0206f);
  fx.SetVolume(-6.0206f);
  // -6.0206 dB is a factor of 0.5. Master and FX each halve the signal and Hits adds nothing, so
  // 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(hits.EffectiveGain(), 0.25f, 1e-4f);
  // By the decibel formula -80 dB would still be 0.0001, but the bottom of the range counts as
  // full silence, so exactly 0 is expected.
  hits.SetVolume(-80.0f);
  EXPECT_FLOAT_EQ(hits.EffectiveGain(), 0.0f);
  EXPECT_FLOAT_EQ(fx.EffectiveGainHF(), 1.0f);
  // A filter acts on its group and those below it: Hits is muffled along with FX, while Master
  // above stays open.
  fx.SetLowpassCutoff(1000.0f);
  EXPECT_NEAR(hits.EffectiveGainHF(), LowpassGainHF(1000.0f), 1e-6f);
  EXPECT_FLOAT_EQ(master.EffectiveGainHF(), 1.0f);
}

TEST(AudioMixer, LowpassGainFallsWithTheCutoff) {
  EXPECT_FLOAT_EQ(LowpassGainHF(22000.0f), 1.0f);
  EXPECT_FLOAT_EQ(LowpassGainHF(30000.0f), 1.0f);
  // Starting from the open gain of 1 makes the first step, 15000 Hz, prove that it already
  // dampens.
  float previous = 1.0f;
  for (float hz : {15000.0f, 5000.0f, 2000.0f, 500.0f, 100.0f, 10.0f}) {
    const float g = LowpassGainHF(hz);
    EXPECT_LT(g, previous) << hz;
    EXPECT_GE(g, 0.0f);
    previous = g;
  }
  EXPECT_LT(LowpassGainHF(500.0f), 0.11f);  // about -20 dB at the top
}

TEST(AudioMixer, WritingAParameterChangesEverySourceOfItsGroup) {
  // Declared before the world so that it outlives the sources that point to it.
  AudioClip clip = ToneClip(440.0f, 2.0f);
  AudioWorld w(AudioOutput::Silent);
  AudioMixer& mixer = w.audio.LoadMixer("Audio/mixer");
  ASSERT_EQ(w.audio.FindGroup("GameFX"), mixer.FindGroup("GameFX"));
  // A group can be looked up by its bare name or by a path that begins with the mixer's name, here
  // Main.
  ASSERT_EQ(w.audio.FindGroup("Main/Music"), mixer.FindGroup("Music"));
  std::vector<AudioSource*> fx;
  for (int i = 0; i < 3; ++i) {
    fx.push_back(&w.Source(&clip));
    fx.back()->output = mixer.FindGroup("GameFX");
    // Volumes 0.5, 0.75 and 1.0 differ so that each source's own volume must show in its gain.
    fx.back()->volume = 0.5f + 0.25f * i;
    fx.back()->Play();
  }
  AudioSource& music = w.Source(&clip, "music");
  music.output = mixer.FindGroup("Music");
  music.Play();
  w.Frames(1);
  // The shipped master leaves some headroom; every group under it shares it.
  const float master = mixer.FindGroup("Master")->EffectiveGain();
  EXPECT_LT(master, 1.0f);
  for (AudioSource* s : fx) EXPECT_FLOAT_EQ(w.audio.EffectiveGain(*s), s->volume * master);

  // -20 dB is a factor of 0.1. No frame runs between these writes and the checks, so the gains
  // must follow the parameters at once.
  ASSERT_TRUE(mixer.SetFloat("volumeGameFX", -20.0f));
  ASSERT_TRUE(mixer.SetFloat("lowpass", 300.0f));
  for (AudioSource* s : fx) {
    EXPECT_NEAR(w.audio.EffectiveGain(*s), s->volume * 0.1f * master, 1e-5f);
    EXPECT_FLOAT_EQ(w.audio.EffectiveGainHF(*s), 1.0f);
  }
  EXPECT_FLOAT_EQ(w.audio.EffectiveGain(music), master);
  EXPECT_FLOAT_EQ(w.audio.EffectiveGainHF(music), LowpassGainHF(300.0f));
}

TEST(AudioMixerFile, ErrorsNameTheFileTheLineAndTheKey) {
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"name: M\n", "mix.yaml:1: key 'groups'"},
      {"groups:\n  - name: A\n  - name: B\n    parent: C\n", "mix.yaml:4: key 'parent'"},
      {"groups:\n  - name: A\n  - name: A\n", "mix.yaml:3: key 'name'"},
      {"groups:\n  - name: A\n    volum: 3\n", "mix.yaml:3: key 'volum'"},
      {"groups:\n  - name: A\n    volume: loud\n", "mix.yaml:3: key 'volume'"},
      {"groups:\n  - name: A\nparameters:\n  - name: p\n    group: B\n    property: volume\n", "mix.yaml:5: key 'group'"},
      {"groups:\n  - name: A\nparameters:\n  - name: p\n    group: A\n    property: pitch\n", "mix.yaml:6: key 'property'"},
  };
  for (const Case& c : cases) {
    try {
      (void)AudioMixer::Parse(c.text, "mix.yaml");
      // Reached when Parse returns without throwing, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace Engine::Audio
