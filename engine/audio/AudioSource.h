#pragma once
// A component that plays a clip: volume, pitch, looping, a start delay, a blend between flat and
// positional sound with a roll-off over distance, routed to a mixer group. Its clock is the game's:
// the audio system advances it every frame by the world's unscaled frame time, whether or not a
// device is open, so isPlaying, time and the end of the clip are the same with or without sound.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/audio/Fwd.h"
#include "engine/audio/VolumeCurve.h"
#include "engine/core/Component.h"

namespace Engine::Audio {

enum class RolloffMode { Logarithmic, Linear, Custom };

class AudioSource : public Behaviour {
  KESTRO_REFLECTED(AudioSource)

 public:
  AudioSource();
  ~AudioSource() override;

  AudioClip* clip = nullptr;
  AudioMixerGroup* output = nullptr;  // none: straight to the device
  float volume = 1.0f;
  float pitch = 1.0f;                 // playback rate; the clock runs this much faster
  bool loop = false;
  bool playOnAwake = false;           // play when enabled
  bool mute = false;                  // silent, but keeps time
  float spatialBlend = 0.0f;          // 0 flat, 1 fully positional
  RolloffMode rolloffMode = RolloffMode::Logarithmic;
  VolumeCurve customRolloff = VolumeCurve::Linear();  // over distance / maxDistance
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  float dopplerLevel = 1.0f;
  float spread = 0.0f;                // degrees, 0 point-like .. 360 all around
  float reverbZoneMix = 1.0f;         // kept for settings; no reverb zones are rendered

  // Starts from the beginning (also when paused or already playing). A disabled source, or one on
  // an inactive object, does not play (a warning goes to the log).
  void Play();
  // Starts after `delay` seconds of game time; isPlaying is true while it waits.
  void PlayDelayed(float delay);
  void Stop();
  void Pause();    // keeps the position (or the remaining delay)
  void UnPause();

  bool isPlaying() const;             // started or waiting to start, and not paused
  bool isPaused() const { return paused_ && state_ != State::Stopped; }
  float time() const { return static_cast<float>(position_); }  // seconds into the clip
  void SetTime(float seconds);        // seeks; clamped to the clip

  // Volume factor of the roll-off at `distance` from the listener (before the spatial blend).
  float RolloffGain(float distance) const;
  // The settings' custom curve: sets the curve and switches the roll-off mode to custom.
  void SetCustomCurve(VolumeCurve curve);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  // One step of the clock, called by the audio system each frame.
  void Advance(double seconds);
  enum class State { Stopped, Delayed, Playing };

  AudioSystem* System();
  void Start(double delay);

  State state_ = State::Stopped;
  bool paused_ = false;
  double delay_ = 0.0;
  double position_ = 0.0;
  const AudioClip* playingClip_ = nullptr;
  std::uint32_t playSerial_ = 0;  // bumped whenever playback restarts or seeks

  AudioSystem* system_ = nullptr;
  // Device side, kept by the audio system.
  std::uint32_t voice_ = 0;
  std::uint32_t voiceSerial_ = 0;
  bool voicePlaying_ = false;
  bool voicePaused_ = false;
  glm::vec3 lastPosition_{0.0f};
  bool hasLastPosition_ = false;
};

}  // namespace Engine::Audio

KESTRO_DECLARE_ENUM(Engine::Audio::RolloffMode)
