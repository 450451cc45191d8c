/*
 * Steps a world one frame at a time and checks the play state and clock of its audio sources after
 * chosen numbers of frames. Expected times are counts of 1/60 s frames, and an end is usually
 * bracketed: the source still plays one frame before the clip runs out and has stopped on the
 * next. Each test makes its clips before the AudioWorld, so they are destroyed after the sources
 * that point at them. One trace is also run on both the silent and the loopback output, which must
 * agree exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/audio/AudioWorld.h"

namespace Engine::Audio {
namespace {

using Testing::AudioWorld;
using Testing::ToneClip;

// The expectations rest on each Frame moving the audio clock by this much, so 30 frames read as
// 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

// The defaulted comparison is exact on time, with no tolerance, so two traces are equal only if
// each clock value matches to the bit.
struct Sample {
  bool playing;
  float time;
  bool operator==(const Sample&) const = default;
};

// A 1.2 s one-shot with a 0.3 s delay, frame by frame.
std::vector<Sample> DelayedOneShot(AudioOutput output) {
  AudioClip clip = ToneClip(440.0f, 1.2f);
  AudioWorld w(output);
  AudioSource& source = w.Source(&clip);
  source.PlayDelayed(0.3f);
  // The state before any frame goes in first, so t[f] is the state after f frames and the 100
  // steps give indices 0 to 100.
  std::vector<Sample> trace{{source.isPlaying(), source.time()}};
  for (int i = 0; i < 100; ++i) {
    w.world->Frame();
    trace.push_back({source.isPlaying(), source.time()});
  }
  return trace;
}

TEST(AudioSourceTiming, DelayedOneShotStartsAfterItsDelayAndEndsAfterDelayPlusLength) {
  for (AudioOutput output : {AudioOutput::Silent, AudioOutput::Loopback}) {
    SCOPED_TRACE(static_cast<int>(output));
    const std::vector<Sample> t = DelayedOneShot(output);
    // Waiting counts as playing; the clock stays at 0 until the delay has run out (18 frames).
    for (int f = 0; f <= 18; ++f) {
      EXPECT_TRUE(t[f].playing) << f;
      EXPECT_NEAR(t[f].time, 0.0f, 1e-6f) << f;
    }
    EXPECT_NEAR(t[19].time, kFrame, 1e-5f);
    // 89 frames less the 18 of the delay leave 71 frames of sound, 1.183 s; the 72nd reaches 1.2 s
    // and ends the clip at t[90].
    EXPECT_NEAR(t[89].time, 71 * kFrame, 1e-4f);
    EXPECT_TRUE(t[89].playing);
    EXPECT_FALSE(t[90].playing);  // 1.5 s after the call
    EXPECT_FLOAT_EQ(t[90].time, 0.0f);
    EXPECT_FALSE(t[100].playing);
  }
}

TEST(AudioSourceTiming, TimingIsTheSameWithAndWithoutADevice) {
  EXPECT_EQ(DelayedOneShot(AudioOutput::Silent), DelayedOneShot(AudioOutput::Loopback));
}

TEST(AudioSourceTiming, LoopingSourceWrapsAndStopsAtTheEndOnceLoopIsCleared) {
  AudioClip clip = ToneClip(440.0f, 0.5f);
  AudioWorld w(AudioOutput::Silent);
  AudioSource& source = w.Source(&clip);
  source.loop = true;
  source.Play();
  // A pass of the 0.5 s clip takes 30 frames, so 100 frames are three whole passes and 10 frames
  // of the fourth.
  w.Frames(100);  // 1.667 s
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 10 * kFrame, 1e-4f);
  // Clearing loop keeps the position: 10 + 19 = 29 frames into the pass it still plays, and the
  // 30th ends it instead of wrapping.
  source.loop = false;
  w.Frames(19);
  EXPECT_TRUE(source.isPlaying());
  w.Frames(1);
  EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSourceTiming, PauseHoldsTheClockAndUnPauseContinues) {
  AudioClip clip = ToneClip(440.0f, 1.0f);
  AudioWorld w(AudioOutput::Silent);
  AudioSource& source = w.Source(&clip);
  source.Play();
  w.Frames(30);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  // Twice the length of the clip goes by, so a clock that ran on while paused could not still read
  // 0.5 s.
  w.Frames(120);
  EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  w.Frames(29);
  EXPECT_TRUE(source.isPlaying());
  w.Frames(1);
  EXPECT_FALSE(source.isPlaying());
  // A source that ran to its end is stopped, not paused.
  EXPECT_FALSE(source.isPaused());
}

TEST(AudioSourceTiming, PausingDuringTheDelayHoldsTheDelay) {
  AudioClip clip = ToneClip(440.0f, 1.0f);
  AudioWorld w(AudioOutput::Silent);
  AudioSource& source = w.Source(&clip);
  source.PlayDelayed(0.5f);
  // The delay is 30 frames: 15 pass here and 14 after the pause. Of the last two frames one uses
  // up the delay and the other moves the clock.
  w.Frames(15);
  source.Pause();
  w.Frames(60);
  source.UnPause();
  w.Frames(14);
  EXPECT_FLOAT_EQ(source.time(), 0.0f);  // 0.483 s of delay used
  w.Frames(2);
  EXPECT_NEAR(source.time(), kFrame, 1e-4f);
}

TEST(AudioSourceTiming, SeekingWhileWaitingStartsFromThatTime) {
  AudioClip clip = ToneClip(440.0f, 1.0f);
  AudioWorld w(AudioOutput::Silent);
  AudioSource& source = w.Source(&clip);
  source.PlayDelayed(0.1f);
  // The seek sets where the sound will start and leaves the delay alone. After 6 frames of
  // waiting, the remaining 0.5 s of the clip takes 30 frames.
  source.SetTime(0.5f);
  w.Frames(6);  // the delay runs out
  EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
  w.Frames(29);
  EXPECT_TRUE(source.isPlaying());
  w.Frames(1);
  EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSourceTiming, PitchRunsTheClockFaster) {
  AudioClip clip = ToneClip(440.0f, 1.0f);
  AudioWorld w(AudioOutput::Silent);
  AudioSource& fast = w.Source(&clip, "fast");
  AudioSource& slow = w.Source(&clip, "slow");
  fast.pitch = 2.0f;
  slow.pitch = 0.5f;
  fast.Play();
  slow.Play();
  // At pitch 2 the 1 s clip is over in 30 frames, so 29 is the last count at which it plays; at
  // pitch 0.5 the clock has reached only 0.242 s.
  w.Frames(29);
  EXPECT_TRUE(fast.isPlaying());
  EXPECT_NEAR(slow.time(), 29 * kFrame / 2, 1e-4f);
  w.Frames(1);
  EXPECT_FALSE(fast.isPlaying());
  EXPECT_TRUE(slow.isPlaying());
}

TEST(AudioSourceTiming, ClockFollowsRealTimeNotTheTimeScale) {
  AudioClip clip = ToneClip(440.0f, 1.0f);
  AudioWorld w(AudioOutput::Silent);
  AudioSource& source = w.Source(&clip);
  // On scaled time the clock would stay at 0 here.
  w.world->time().timeScale = 0.0f;
  source.Play();
  w.Frames(30);
  EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
}

TEST(AudioSourceTiming, StopSeekAndRestartControlTheClock) {
  AudioClip clip = ToneClip(440.0f, 1.0f);
  AudioWorld w(AudioOutput::Silent);
  AudioSource& source = w.Source(&clip);
  source.Play();
  w.Frames(30);
  source.Play();  // from the beginning again
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
  // This leaves 0.1 s of the clip, which is 6 frames.
  source.SetTime(0.9f);
  w.Frames(5);
  EXPECT_TRUE(source.isPlaying());
  w.Frames(1);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  w.Frames(3);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
  w.Frames(3);
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
}

TEST(AudioSourceTiming, SourcesThatCannotPlayStayStopped) {
  AudioClip clip = ToneClip(440.0f, 1.0f);
  AudioClip other = ToneClip(220.0f, 1.0f);
  AudioWorld w(AudioOutput::Silent);
  AudioSource& empty = w.Source(nullptr, "empty");
  empty.Play();
  EXPECT_FALSE(empty.isPlaying());

  AudioSource& swapped = w.Source(&clip, "swapped");
  swapped.Play();
  w.Frames(2);
  swapped.clip = &other;  // a new clip stops what was playing
  // The swap is checked after a frame has run, while the hidden source below must read as stopped
  // straight after SetActive.
  w.Frames(1);
  EXPECT_FALSE(swapped.isPlaying());

  AudioSource& hidden = w.Source(&clip, "hidden");
  hidden.Play();
  w.Frames(2);
  hidden.object().SetActive(false);
  EXPECT_FALSE(hidden.isPlaying());
  hidden.Play();  // nor does it start while hidden
  EXPECT_FALSE(hidden.isPlaying());
  EXPECT_TRUE(w.world->log().Contains("cannot play while"));
  w.Frames(2);
  EXPECT_FALSE(hidden.isPlaying());
}

TEST(AudioSourceTiming, PlayOnAwakeStartsWhenEnabled) {
  AudioClip clip = ToneClip(440.0f, 1.0f);
  AudioWorld w(AudioOutput::Silent);
  Object& object = w.world->CreateObject("auto");
  // The object is switched off before the component is added, so clip and playOnAwake are in place
  // by the time the source is first enabled.
  object.SetActive(false);
  AudioSource& source = object.AddComponent<AudioSource>();
  source.clip = &clip;
  source.playOnAwake = true;
  w.Frames(3);
  EXPECT_FALSE(source.isPlaying());
  object.SetActive(true);
  // No frame lies between, so the start has to happen within SetActive.
  EXPECT_TRUE(source.isPlaying());
  w.Frames(3);
  EXPECT_NEAR(source.time(), 3 * kFrame, 1e-4f);
}

TEST(AudioSourceTiming, DestroyedSourcesLeaveTheSystem) {
  AudioClip clip = ToneClip(440.0f, 1.0f);
  AudioWorld w(AudioOutput::Loopback);
  AudioSource& source = w.Source(&clip);
  source.Play();
  w.Frames(2);
  // The reference source must not be used from here on.
  w.world->Destroy(source.object());
  w.Frames(2);  // would touch freed memory if the system kept it (caught by sanitizers)
  const std::vector<float> mix = w.audio.RenderMix(2048);
  EXPECT_LT(Testing::Rms(mix), 1e-6);
}

}  // namespace
}  // namespace Engine::Audio
