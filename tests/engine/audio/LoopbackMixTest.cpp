/*
 * Plays generated tones through an OpenAL loopback device and measures the samples that come out,
 * so the whole way from source and mixer settings to sound is tested. A test sets up sources, runs
 * frames so the device takes over the changes, then renders a block and measures its tone energy,
 * overall level or frequency. The mix is interleaved stereo, with channel 0 left and channel 1
 * right. Most checks compare two measurements, because absolute levels depend on the shipped mixer
 * and the device.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/audio/AudioWorld.h"

namespace Engine::Audio {
namespace {

using Testing::AudioWorld;
using Testing::Rms;
using Testing::ToneClip;
using Testing::ToneEnergy;

constexpr int kRate = 44100;
// Counted in stereo frames, so one block is about 0.19 s of sound and holds 16384 samples.
constexpr int kBlock = 8192;

class LoopbackMix : public ::testing::Test {
 protected:
  void SetUp() override {
    // The world can end up with another output than the one asked for. Skipping here also keeps
    // the test body from running with a null mixer.
    if (w.audio.output() != AudioOutput::Loopback) GTEST_SKIP() << "OpenAL has no loopback device here";
    mixer = &w.audio.LoadMixer("Audio/mixer");
  }
  // One frame so the device follows, then a block of the mix. The device fades changes in over
  // the first block it renders after them, so that block is not measured.
  std::vector<float> Listen() {
    w.world->Frame();
    (void)w.audio.RenderMix(kBlock);
    return w.audio.RenderMix(kBlock);
  }
  // Adds up both channels, so the result does not hinge on one side alone.
  double Energy(const std::vector<float>& mix, double hz) {
    return ToneEnergy(mix, 2, 0, kRate, hz) + ToneEnergy(mix, 2, 1, kRate, hz);
  }

  // The clips stand before the world because members are destroyed in reverse order: sources hold
  // pointers to clips, so the world has to go first. Each clip has its own frequency so that it
  // can be picked out of a shared mix.
  AudioClip low = ToneClip(440.0f, 5.0f);
  AudioClip mid = ToneClip(660.0f, 5.0f);
  AudioClip high = ToneClip(880.0f, 5.0f);
  AudioClip treble = ToneClip(9000.0f, 5.0f);
  AudioClip bass = ToneClip(150.0f, 5.0f);
  AudioWorld w{AudioOutput::Loopback};
  AudioMixer* mixer = nullptr;
};

TEST_F(LoopbackMix, APlayingSourceIsHeardAndAStoppedOneIsNot) {
  AudioSource& source = w.Source(&low);
  EXPECT_LT(Rms(Listen()), 1e-6);
  source.Play();
  const std::vector<float> playing = Listen();
  EXPECT_GT(Energy(playing, 440.0), 0.05);
  // Little energy at another frequency shows that the reading above comes from the tone and not
  // from noise.
  EXPECT_LT(Energy(playing, 880.0), 0.001);
  source.Stop();
  EXPECT_LT(Rms(Listen()), 1e-4);
}

TEST_F(LoopbackMix, DelayedPausedAndMutedSourcesAreSilent) {
  AudioSource& source = w.Source(&low);
  source.PlayDelayed(0.5f);
  EXPECT_LT(Rms(Listen()), 1e-6);
  // At 60 frames a second, these 30 and the one inside the previous Listen make 31/60 s, just past
  // the 0.5 s delay.
  w.Frames(30);
  EXPECT_GT(Energy(Listen(), 440.0), 0.05);
  source.Pause();
  EXPECT_LT(Rms(Listen()), 1e-4);
  source.UnPause();
  EXPECT_GT(Energy(Listen(), 440.0), 0.05);
  source.mute = true;
  w.Frames(2);
  EXPECT_LT(Rms(Listen()), 1e-4);
}

TEST_F(LoopbackMix, LowpassParameterRemovesHighFrequencies) {
  AudioSource& hiss = w.Source(&treble, "treble");
  AudioSource& hum = w.Source(&bass, "bass");
  // The lowpass parameter drives the Music group, so both tones have to play through it for the
  // filter to reach them.
  hiss.output = hum.output = mixer->FindGroup("Music");
  hiss.Play();
  hum.Play();
  w.Frames(2);
  const std::vector<float> open = Listen();
  ASSERT_TRUE(mixer->SetFloat("lowpass", 500.0f));
  w.Frames(2);  // let the device's gain smoothing settle
  const std::vector<float> muffled = Listen();
  EXPECT_GT(Energy(open, 9000.0), 0.05);
  EXPECT_LT(Energy(muffled, 9000.0), Energy(open, 9000.0) * 0.05);   // at least 13 dB down
  EXPECT_GT(Energy(muffled, 150.0), Energy(open, 150.0) * 0.7);      // the bass stays
}

// The two GameFX tones must drop together while the UI tone, outside that group, stays level and
// serves as the control.
TEST_F(LoopbackMix, VolumeParameterChangesEverySourceOfItsGroupAtOnce) {
  AudioSource& a = w.Source(&low, "a");
  AudioSource& b = w.Source(&mid, "b");
  AudioSource& ui = w.Source(&high, "ui");
  a.output = b.output = mixer->FindGroup("GameFX");
  ui.output = mixer->FindGroup("UI");
  a.Play();
  b.Play();
  ui.Play();
  w.Frames(2);
  const std::vector<float> full = Listen();

  ASSERT_TRUE(mixer->SetFloat("volumeGameFX", -6.0206f));  // half the amplitude, a quarter of the power
  w.Frames(2);
  const std::vector<float> half = Listen();
  EXPECT_NEAR(Energy(half, 440.0) / Energy(full, 440.0), 0.25, 0.03);
  EXPECT_NEAR(Energy(half, 660.0) / Energy(full, 660.0), 0.25, 0.03);
  EXPECT_NEAR(Energy(half, 880.0) / Energy(full, 880.0), 1.0, 0.03);

  ASSERT_TRUE(mixer->SetFloat("volumeGameFX", -80.0f));
  w.Frames(2);
  const std::vector<float> off = Listen();
  // Down by more than 30 dB; what is left is the 880 Hz tone leaking into the measurement.
  EXPECT_LT(Energy(off, 440.0), Energy(full, 440.0) * 1e-3);
  EXPECT_LT(Energy(off, 660.0), Energy(full, 660.0) * 1e-3);
  EXPECT_NEAR(Energy(off, 880.0) / Energy(full, 880.0), 1.0, 0.03);
}

TEST_F(LoopbackMix, PositionalSourcesPanTowardsTheirSideOfTheListener) {
  Object& camera = w.world->CreateObject("camera");
  camera.AddComponent<AudioListener>();
  AudioSource& source = w.Source(&low);
  source.spatialBlend = 1.0f;
  source.transform().SetPosition({5.0f, 0.0f, 0.0f});  // to the right of a listener looking along +z
  source.Play();
  w.Frames(2);
  std::vector<float> mix = Listen();
  // Four times the energy is twice the amplitude, so the right side has to be clearly louder, not
  // just slightly.
  EXPECT_GT(ToneEnergy(mix, 2, 1, kRate, 440.0), ToneEnergy(mix, 2, 0, kRate, 440.0) * 4);

  // The source stays where it is; turning the listener alone must swap the sides, which shows that
  // panning follows the listener's orientation.
  camera.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // turned round: now on the left
  w.Frames(2);
  mix = Listen();
  EXPECT_GT(ToneEnergy(mix, 2, 0, kRate, 440.0), ToneEnergy(mix, 2, 1, kRate, 440.0) * 4);

  source.spread = 360.0f;  // spread all around: no side any more
  w.Frames(2);
  mix = Listen();
  EXPECT_NEAR(ToneEnergy(mix, 2, 0, kRate, 440.0) / ToneEnergy(mix, 2, 1, kRate, 440.0), 1.0, 0.1);

  // Spread goes back to 0 first, so that the even balance now comes from the blend and not from
  // the spread.
  source.spread = 0.0f;
  source.spatialBlend = 0.0f;  // flat: both sides alike
  w.Frames(2);
  mix = Listen();
  EXPECT_NEAR(ToneEnergy(mix, 2, 0, kRate, 440.0) / ToneEnergy(mix, 2, 1, kRate, 440.0), 1.0, 0.05);
}

// A flat source (spatial blend 0) is heard the same wherever it and the listener stand.
TEST_F(LoopbackMix, AFlatSourceSoundsTheSameWhereverTheListenerIs) {
  Object& camera = w.world->CreateObject("camera");
  camera.AddComponent<AudioListener>();
  AudioSource& source = w.Source(&low);
  source.Play();
  w.Frames(2);
  const double atTheSource = Energy(Listen(), 440.0);
  // This is 13 units from the origin, and the listener is tilted as well, so either distance or
  // direction would show if it had an effect.
  camera.transform().SetPosition({3.0f, 4.0f, -12.0f});
  camera.transform().SetEulerAngles({20.0f, 0.0f, 0.0f});
  w.Frames(2);
  const double away = Energy(Listen(), 440.0);
  EXPECT_NEAR(away / atTheSource, 1.0, 0.02);
}

TEST_F(LoopbackMix, RolloffMakesDistantSourcesQuieter) {
  w.world->CreateObject("camera").AddComponent<AudioListener>();
  AudioSource& source = w.Source(&low);
  source.spatialBlend = 1.0f;
  source.maxDistance = 100.0f;
  // With a linear curve over 100 units the gain is 1 - distance / 100: 0.99 at 1 unit and 0.25 at
  // 75.
  source.SetCustomCurve(VolumeCurve::Linear());
  source.transform().SetPosition({0.0f, 0.0f, 1.0f});
  source.Play();
  w.Frames(2);
  const double near = Energy(Listen(), 440.0);
  source.transform().SetPosition({0.0f, 0.0f, 75.0f});  // a quarter of the gain is left
  w.Frames(2);
  const double far = Energy(Listen(), 440.0);
  // Energy goes with the square of the gain, so the expected ratio is 0.0625 / 0.9801, about
  // 0.064.
  EXPECT_NEAR(far / near, (0.25 * 0.25) / (0.99 * 0.99), 0.01);
  // The source has no mixer group and full volume, so the gain reported is the rolloff alone.
  EXPECT_NEAR(w.audio.EffectiveGain(source), 0.25f, 1e-4f);
}

// Renders as the frames run (1/60 s of mix per frame) while the source moves along z.
double HeardFrequency(AudioWorld& w, AudioSource& source, float startZ, float speed) {
  std::vector<float> mix;
  for (int frame = 0; frame < 40; ++frame) {
    source.transform().SetPosition({0.0f, 0.0f, startZ + speed * frame / 60.0f});
    w.world->Frame();
    const std::vector<float> chunk = w.audio.RenderMix(735);
    // Drops the first 8 chunks, where the sound is still settling, and keeps 32, about 0.53 s.
    if (frame >= 8) mix.insert(mix.end(), chunk.begin(), chunk.end());
  }
  // The vector holds two samples per stereo frame, hence half its size as the end.
  return Testing::ZeroCrossingRate(mix, 2, 0, kRate, 0, mix.size() / 2);
}

TEST_F(LoopbackMix, DopplerRaisesApproachingSourcesAndLowersReceding) {
  w.world->CreateObject("camera").AddComponent<AudioListener>();
  AudioClip tone = ToneClip(1000.0f, 5.0f);
  struct Case { float speed; float level; double expected; };
  const double c = 343.3;
  // The speeds are a tenth of the speed of sound c. Approaching gives 1000 / 0.9, about 1111 Hz,
  // and receding 1000 / 1.1, about 909 Hz. With a doppler level of 0 the same movement must leave
  // 1000 Hz.
  for (const Case k : {Case{-34.33f, 1.0f, 1000.0 * c / (c - 34.33)}, Case{34.33f, 1.0f, 1000.0 * c / (c + 34.33)},
                       Case{-34.33f, 0.0f, 1000.0}}) {
    AudioSource& source = w.Source(&tone);
    source.spatialBlend = 1.0f;
    source.dopplerLevel = k.level;
    // Full gain at every distance keeps the loudness steady while the source moves.
    source.SetCustomCurve(VolumeCurve({{0.0f, 1.0f}, {1.0f, 1.0f}}));
    source.Play();
    // From 50 units the approaching source gets no nearer than about 27.7 in 40 frames, so it
    // never passes the listener and the shift keeps its sign.
    EXPECT_NEAR(HeardFrequency(w, source, 50.0f, k.speed), k.expected, 8.0) << k.speed << " m/s, level " << k.level;
    // Removes the source so that the next case hears one tone, and so that none is left pointing
    // to the local clip when the test ends.
    w.world->DestroyImmediate(source.object());
  }
}

}  // namespace
}  // namespace Engine::Audio
