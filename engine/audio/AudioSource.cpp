/*
 * Keeps the playback clock of a source and computes its roll-off over distance. Starting picks the
 * delayed or playing state, then each Advance uses up the delay or moves the position until the
 * clip ends, loops or is swapped. No sound is made here: restarts and seeks raise a serial number,
 * which shows that the position jumped. The source registers with the audio system when it first
 * looks the system up.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

KESTRO_ENUM(Engine::Audio::RolloffMode, "Engine.Audio.RolloffMode", {{"Logarithmic", 0}, {"Linear", 1}, {"Custom", 2}})

namespace Engine::Audio {

namespace {
// Float frame times add up to a hair above or below round values (18 × 1/60 vs 0.3).
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

KESTRO_TYPE(AudioSource, "Engine.Audio.AudioSource", Behaviour)
void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("output", &AudioSource::output)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("rolloffMode", &AudioSource::rolloffMode)
      .field("customRolloff", &AudioSource::customRolloff)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .field("dopplerLevel", &AudioSource::dopplerLevel)
      .field("spread", &AudioSource::spread)
      .field("reverbZoneMix", &AudioSource::reverbZoneMix)
      .method("Play", &AudioSource::Play)
      .method("Stop", &AudioSource::Stop)
      .method("Pause", &AudioSource::Pause)
      .method("UnPause", &AudioSource::UnPause);
}

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

AudioSystem* AudioSource::System() {
  if (!system_) {
    system_ = world().GetSubsystem<AudioSystem>();
    if (system_) system_->Register(*this);
  }
  return system_;
}

void AudioSource::Start(double delay) {
  // Called for its side effect of registering the source.
  System();
  // A switched-off source would play unheard and unstoppable by its object; refuse, as OnDisable stops.
  if (!IsActiveAndEnabled()) {
    world().log().Warning(fmt::format("audio: '{}' cannot play while its object or source is disabled", name()));
    return;
  }
  paused_ = false;
  position_ = 0.0;
  // Remembered so that Advance can notice a swapped clip.
  playingClip_ = clip;
  ++playSerial_;
  if (!clip || clip->length() <= 0.0f) {
    state_ = State::Stopped;
    return;
  }
  delay_ = std::max(0.0, delay);
  state_ = delay_ > kTimeEpsilon ? State::Delayed : State::Playing;
}

void AudioSource::Play() { Start(0.0); }
void AudioSource::PlayDelayed(float delay) { Start(delay); }

void AudioSource::Stop() {
  state_ = State::Stopped;
  paused_ = false;
  position_ = 0.0;
  delay_ = 0.0;
}

void AudioSource::Pause() {
  if (state_ != State::Stopped) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const { return state_ != State::Stopped && !paused_; }

void AudioSource::SetTime(float seconds) {
  const double length = clip ? clip->length() : 0.0;
  // Moves only the position, not the state; a later Play begins at 0 again.
  position_ = std::clamp(static_cast<double>(seconds), 0.0, length);
  ++playSerial_;
}

float AudioSource::RolloffGain(float distance) const {
  const float d = std::max(0.0f, distance);
  const float maxD = std::max(maxDistance, 1e-4f);
  switch (rolloffMode) {
    case RolloffMode::Logarithmic: {
      const float minD = std::max(minDistance, 1e-4f);
      // With distances 1 and 500, a listener 4 away gets 0.25. Past the maximum the gain holds at
      // 0.002 instead of reaching 0.
      return std::min(1.0f, minD / std::max(std::min(d, maxD), minD));
    }
    case RolloffMode::Linear: {
      const float minD = std::clamp(minDistance, 0.0f, maxD);
      if (d <= minD) return 1.0f;
      if (maxD <= minD) return 0.0f;
      // With distances 10 and 110, a listener 60 away gets 0.5.
      return std::clamp(1.0f - (d - minD) / (maxD - minD), 0.0f, 1.0f);
    }
    case RolloffMode::Custom: return std::max(0.0f, customRolloff.Evaluate(d / maxD));
  }
  return 1.0f;
}

void AudioSource::SetCustomCurve(VolumeCurve curve) {
  customRolloff = std::move(curve);
  rolloffMode = RolloffMode::Custom;
}

void AudioSource::OnEnable() {
  System();
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  Stop();
  // Uses the pointer directly, since System() could register the dying source anew.
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

void AudioSource::Advance(double seconds) {
  if (state_ == State::Stopped || paused_) return;
  if (clip != playingClip_) {  // the clip was swapped under a playing source: that stops it
    Stop();
    return;
  }
  // A negative pitch holds the clock still; it does not play backwards.
  const double rate = std::max(0.0f, pitch);
  if (state_ == State::Delayed) {
    delay_ -= seconds;
    if (delay_ > kTimeEpsilon) return;
    state_ = State::Playing;
    // With 0.1 s of delay left, a 0.25 s step and pitch 2, the clip starts 0.3 s in.
    position_ += std::max(0.0, -delay_) * rate;  // the part of the step after the delay ran out
    delay_ = 0.0;
    ++playSerial_;
  } else {
    position_ += seconds * rate;
  }
  // The clip is not null here: Start leaves a source without one stopped, and a later change was
  // caught above.
  const double length = clip->length();
  if (position_ + kTimeEpsilon < length) return;
  if (loop && length > 0.0) {
    // Keeps the overshoot, so loops do not drift: 2.3 s into a 2 s clip becomes 0.3.
    position_ = std::fmod(position_, length);
    // A position within the tolerance below the end passes fmod unchanged, so it is wrapped by
    // hand.
    if (length - position_ < kTimeEpsilon) position_ = 0.0;
  } else {
    Stop();
  }
}

}  // namespace Engine::Audio
