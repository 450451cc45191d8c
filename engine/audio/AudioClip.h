#pragma once
// A sound held in memory: interleaved float samples in [-1, 1], mono or stereo, at its own sample
// rate. Clips come from WAV or OGG files or are synthesised from recipes; the audio system uploads
// them to the device on first use and keeps the device copy next to the clip.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace Engine::Audio {

class AudioClip : public Reflected {
  KESTRO_REFLECTED(AudioClip)

 public:
  AudioClip() = default;
  // Takes interleaved samples; throws std::invalid_argument for a bad layout.
  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
  // From 16-bit PCM, interleaved.
  static AudioClip FromPcm16(std::string name, int channels, int sampleRate, const std::int16_t* samples, std::size_t count);
  ~AudioClip() override;
  AudioClip(AudioClip&&) noexcept;
  AudioClip& operator=(AudioClip&&) noexcept;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int channels() const { return channels_; }
  int frequency() const { return sampleRate_; }   // samples per second per channel
  int samplesPerChannel() const { return channels_ ? static_cast<int>(samples_.size()) / channels_ : 0; }
  float length() const;                           // seconds
  const std::vector<float>& samples() const { return samples_; }
  float Sample(int frame, int channel) const { return samples_[static_cast<std::size_t>(frame * channels_ + channel)]; }

  // Device-side copies (one per open device); opaque to everyone but the device code.
  struct DeviceData;
  std::vector<std::shared_ptr<DeviceData>>& deviceData() const { return deviceData_; }

 private:
  std::string name_;
  int channels_ = 1;
  int sampleRate_ = 44100;
  std::vector<float> samples_;
  mutable std::vector<std::shared_ptr<DeviceData>> deviceData_;
};

}  // namespace Engine::Audio
