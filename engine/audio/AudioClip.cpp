/*
 * Checks the layout of interleaved samples once, at construction, so later frame arithmetic can
 * rely on it; 16-bit input is converted first and then meets the same checks.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/audio/detail/DeviceData.h"

namespace Engine::Audio {

KESTRO_TYPE(AudioClip, "Engine.Audio.AudioClip", void)
void AudioClip::Reflect(TypeBuilder<AudioClip>&) {}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
  // Must come before the frame check below, which would divide by zero for 0 channels.
  if (channels_ != 1 && channels_ != 2)
    throw std::invalid_argument(fmt::format("clip '{}': {} channels (only mono and stereo)", name_, channels_));
  if (sampleRate_ <= 0) throw std::invalid_argument(fmt::format("clip '{}': sample rate {}", name_, sampleRate_));
  if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
    throw std::invalid_argument(fmt::format("clip '{}': sample count is not a whole number of frames", name_));
}

AudioClip AudioClip::FromPcm16(std::string name, int channels, int sampleRate, const std::int16_t* samples,
                               std::size_t count) {
  std::vector<float> converted(count);
  // Maps -32768 to exactly -1 and 32767 to just under 1, so the result stays within [-1, 1].
  for (std::size_t i = 0; i < count; ++i) converted[i] = samples[i] / 32768.0f;
  return AudioClip(std::move(name), channels, sampleRate, std::move(converted));
}

AudioClip::~AudioClip() = default;
AudioClip::AudioClip(AudioClip&&) noexcept = default;
AudioClip& AudioClip::operator=(AudioClip&&) noexcept = default;

float AudioClip::length() const {
  // Divides in double and narrows last: 22050 frames at 44100 Hz give 0.5.
  return static_cast<float>(static_cast<double>(samplesPerChannel()) / sampleRate_);
}

}  // namespace Engine::Audio
