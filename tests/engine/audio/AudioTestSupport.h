/*
 * Makes test tones with the engine's own synthesizer and measures pitch, power at one frequency
 * and loudness. Samples are interleaved, so channel c of frame i sits at i * channels + c; Rms
 * alone ignores channels and takes its range in samples, not frames.
 */
#pragma once
// Shared helpers of the audio tests: tone clips and measurements on rendered samples.
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace Engine::Audio::Testing {

inline AudioClip ToneClip(float frequency, float seconds, int rate = 44100, Wave wave = Wave::Sine) {
  SynthRecipe recipe;
  recipe.name = "tone";
  recipe.sampleRate = rate;
  SynthLayer layer;
  layer.wave = wave;
  layer.frequency = frequency;
  layer.duration = seconds;
  // With no attack, decay or release and a sustain of 1, the tone keeps its full level from first
  // to last sample.
  layer.envelope = Envelope{0.0f, 0.0f, 1.0f, 0.0f};
  recipe.layers.push_back(layer);
  return Synthesize(recipe);
}

// Upward zero crossings per second of one channel.
inline double ZeroCrossingRate(const std::vector<float>& samples, int channels, int channel, int rate,
                               std::size_t firstFrame, std::size_t frames) {
  int crossings = 0;
  for (std::size_t i = firstFrame + 1; i < firstFrame + frames; ++i) {
    const float a = samples[(i - 1) * channels + channel], b = samples[i * channels + channel];
    // Testing < 0 on one side and >= 0 on the other counts -0.1, 0, 0.1 as one crossing.
    if (a < 0.0f && b >= 0.0f) ++crossings;
  }
  return crossings * static_cast<double>(rate) / static_cast<double>(frames);
}

// Power of one frequency in a channel (Goertzel), normalised so a full-scale sine gives about 0.25.
inline double ToneEnergy(const std::vector<float>& samples, int channels, int channel, int rate, double frequency) {
  const std::size_t frames = samples.size() / channels;
  const double w = 2.0 * std::numbers::pi * frequency / rate;
  double s1 = 0, s2 = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double s = samples[i * channels + channel] + 2.0 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
  // A sine of amplitude A comes to about A * A / 4, so half the amplitude reads as a quarter.
  return power / (static_cast<double>(frames) * frames);
}

inline double Rms(const std::vector<float>& samples, std::size_t first = 0, std::size_t count = 0) {
  // A count of 0 means everything from first on; if that is empty too, the result is 0.
  if (count == 0) count = samples.size() - first;
  double sum = 0;
  for (std::size_t i = first; i < first + count; ++i) sum += double(samples[i]) * samples[i];
  return count ? std::sqrt(sum / count) : 0.0;
}

}  // namespace Engine::Audio::Testing
