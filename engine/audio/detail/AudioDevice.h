#pragma once
// The OpenAL side of the audio system: one device and context, one voice (AL source + filter) per
// audio source that has played. The system decides what plays and when; the device only follows.
// Engine-internal; OpenAL's headers stay in AudioDevice.cpp.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"

namespace Engine::Audio {
class AudioClip;
}

namespace Engine::Audio::Internal {

using VoiceId = std::uint32_t;  // 0: none

struct VoiceParams {
  float gain = 1.0f;
  float pitch = 1.0f;
  float gainHF = 1.0f;           // 1: no filter
  bool loop = false;
  glm::vec3 position{0.0f};      // relative to the listener, OpenAL axes
  float radius = 0.0f;
};

class AudioDevice {
 public:
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Null when there is no usable device (the caller then runs silent).
  static std::unique_ptr<AudioDevice> OpenDefault(Log& log);
  static std::unique_ptr<AudioDevice> OpenLoopback(int sampleRate, Log& log);

  bool loopback() const;
  int sampleRate() const;

  VoiceId CreateVoice();  // 0 when the device has no more sources
  void DestroyVoice(VoiceId voice);

  void Start(VoiceId voice, const AudioClip& clip, float offsetSeconds, const VoiceParams& params);
  void Pause(VoiceId voice);
  void Resume(VoiceId voice);
  void Stop(VoiceId voice);
  void Apply(VoiceId voice, const VoiceParams& params);
  // Batches the parameter changes of one update so they take effect together.
  void BeginUpdate();
  void EndUpdate();
  void SetMasterGain(float gain);

  // Loopback devices only: mixes `frames` stereo frames (interleaved floats).
  std::vector<float> Render(int frames);

  struct State;

 private:
  explicit AudioDevice(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
};

}  // namespace Engine::Audio::Internal
