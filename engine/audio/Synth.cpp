/*
 * Renders a SynthRecipe into an AudioClip. For each layer, Synthesize calls RenderLayer, which
 * adds up the layer's notes from oscillators and envelopes, then runs filter, tremolo and volume
 * over the sum. The mono result is panned and added into the mix, wrapping round the end if the
 * recipe loops, and the gain and a clamp come last. Noise is seeded from the recipe and the
 * layer's index, so the same recipe gives the same noise each time.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::Audio {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Small, fast, seedable; the render owns its own so clips never depend on anything else.
class NoiseGenerator {
 public:
  // A state of zero would stay zero under the shifts and xors, so a zero seed is replaced.
  explicit NoiseGenerator(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next() {  // [-1, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Keeps the top 24 bits, which a float holds exactly. 0 maps to -1 and 16777215 to just under
    // 1.
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// Softens the jumps of square and saw waves so high notes do not alias harshly.
double PolyBlep(double t, double dt) {
  // Only the samples within one step of the wrap are corrected: the result is -1 right after it
  // and nearly +1 right before. A saw at phase 0 thus gives -1 + 1 = 0, the middle of its jump.
  // With dt at 0 neither branch is taken, so nothing divides by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

class Oscillator {
 public:
  // The generator is held by reference and shared by the notes of a layer, so a later note
  // continues the noise sequence. It must outlive the oscillator.
  Oscillator(Wave wave, float duty, NoiseGenerator& noise) : wave_(wave), duty_(duty), noise_(noise) {}

  float Next(double frequency, double sampleRate) {
    // The step is a fraction of a cycle per sample, about 0.01 for 440 Hz at 44100, and is held to
    // half a cycle, the highest pitch the sample rate can carry.
    const double dt = std::clamp(frequency / sampleRate, 0.0, 0.5);
    double v = 0.0;
    switch (wave_) {
      case Wave::Sine: v = std::sin(kTau * phase_); break;
      case Wave::Triangle: v = 4.0 * std::abs(phase_ - 0.5) - 1.0; break;
      case Wave::Saw: v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt); break;
      case Wave::Square: {
        // Phase measured from the falling edge. With a duty of 0.25, phase 0.25 gives 1.0, which
        // wraps to 0, so the second correction lands on that edge.
        double shifted = phase_ - duty_ + 1.0;
        shifted -= std::floor(shifted);
        v = (phase_ < duty_ ? 1.0 : -1.0) + PolyBlep(phase_, dt) - PolyBlep(shifted, dt);
        break;
      }
      case Wave::Noise:
        // At frequency 0 each sample gets a fresh value. Otherwise a value is held for one cycle
        // and replaced when the phase wraps: 4410 Hz at 44100 holds each for about 10 samples.
        if (frequency <= 0.0 || first_) held_ = noise_.Next();
        v = held_;
        first_ = false;
        break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) {
      phase_ -= std::floor(phase_);
      if (wave_ == Wave::Noise && frequency > 0.0) held_ = noise_.Next();
    }
    return static_cast<float>(v);
  }

 private:
  Wave wave_;
  double duty_;
  NoiseGenerator& noise_;
  double phase_ = 0.0;
  float held_ = 0.0f;
  bool first_ = true;
};

// One-pole and RBJ biquad filters with a cut-off that may sweep over the layer.
class Filter {
 public:
  Filter(const FilterSettings& settings, double sampleRate) : settings_(settings), rate_(sampleRate) {}

  void SetCutoff(double cutoff) {
    // The biquad formulas need a cut-off below half the sample rate; at 44100 the ceiling is 21609
    // Hz.
    const double fc = std::clamp(cutoff, 10.0, rate_ * 0.49);
    if (settings_.type == FilterType::OnePoleLowpass || settings_.type == FilterType::OnePoleHighpass) {
      // The share of the old output kept per sample: 1000 Hz at 44100 gives exp(-0.142), about
      // 0.87.
      pole_ = std::exp(-kTau * fc / rate_);
      return;
    }
    const double w = kTau * fc / rate_;
    const double alpha = std::sin(w) / (2.0 * std::max<double>(settings_.q, 0.05));
    const double c = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (settings_.type) {
      case FilterType::Lowpass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
      case FilterType::Highpass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
      case FilterType::Bandpass: b0 = alpha; b1 = 0; b2 = -alpha; break;
      // FilterType::None gets here with zero coefficients, which has no effect because Process
      // returns its input before using them.
      default: break;
    }
    const double a0 = 1 + alpha;
    b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
    a1_ = -2 * c / a0; a2_ = (1 - alpha) / a0;
  }

  float Process(float input) {
    const double x = input;
    switch (settings_.type) {
      case FilterType::None: return input;
      case FilterType::OnePoleLowpass: y1_ = (1 - pole_) * x + pole_ * y1_; return static_cast<float>(y1_);
      // The high-pass is the input minus its low-passed version, so y1_ holds the low-pass state
      // here too.
      case FilterType::OnePoleHighpass: y1_ = (1 - pole_) * x + pole_ * y1_; return static_cast<float>(x - y1_);
      default: {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // Each older value must be moved before the newer one overwrites it. SetCutoff leaves this
        // history alone, so a sweep changes the filter without restarting it.
        x2_ = x1_; x1_ = x; y2_ = y1_; y1_ = y;
        return static_cast<float>(y);
      }
    }
  }

 private:
  FilterSettings settings_;
  double rate_;
  double pole_ = 0, b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

double SweptFrequency(const SynthLayer& layer, double base, double t, double duration) {
  if (layer.frequencyEnd <= 0.0f || layer.frequency <= 0.0f || duration <= 0.0) return base;
  // The sweep is applied as a ratio to each note's own pitch: a layer going from 400 to 800 takes
  // a 300 Hz note to 600. Halfway through, a linear sweep has reached 1.5 times the base and the
  // other curve 2^0.5, about 1.41 times.
  const double ratio = static_cast<double>(layer.frequencyEnd) / layer.frequency;
  const double u = std::clamp(t / duration, 0.0, 1.0);
  if (layer.sweep == SweepCurve::Linear) return base * (1.0 + (ratio - 1.0) * u);
  return base * std::pow(ratio, u);
}

std::vector<Note> LayerVoices(const SynthLayer& layer) {
  std::vector<Note> voices;
  const std::vector<Note> one{Note{layer.frequency, 0.0f, layer.duration}};
  const std::vector<Note>& pattern = layer.notes.empty() ? one : layer.notes;
  // Lays out the pattern once per repeat: start 1, interval 0.5 and three repeats begin at 1, 1.5
  // and 2 seconds. A note without a frequency is a rest, except for noise, where it means a new
  // value per sample.
  for (int r = 0; r < std::max(1, layer.repeat); ++r)
    for (const Note& n : pattern)
      if (n.frequency > 0.0f || (layer.wave == Wave::Noise && n.duration > 0.0f))
        voices.push_back(Note{n.frequency, layer.start + n.start + r * layer.interval, n.duration});
  return voices;
}

// Renders one layer, mono, into `out` starting at sample `first`.
void RenderLayer(const SynthLayer& layer, double rate, bool loop, NoiseGenerator& noise, std::vector<float>& out, long long& first) {
  // The buffer covers only the layer's own span. The caller gets the offset through `first` and
  // needs it to place the buffer in the clip.
  first = static_cast<long long>(std::floor(layer.start * rate));
  const long long last = static_cast<long long>(std::ceil(layer.End() * rate));
  out.assign(static_cast<std::size_t>(std::max(0LL, last - first)), 0.0f);
  for (const Note& voice : LayerVoices(layer)) {
    // A new oscillator per note starts each one at phase 0. Overlapping notes add up in the
    // buffer.
    Oscillator osc(layer.wave, layer.duty, noise);
    const long long begin = static_cast<long long>(std::llround(voice.start * rate));
    const long long count = static_cast<long long>(std::llround(voice.duration * rate));
    for (long long i = 0; i < count; ++i) {
      const long long index = begin + i - first;
      if (index < 0 || index >= static_cast<long long>(out.size())) continue;
      // Time counts from the start of the note, so sweep, vibrato and envelope begin again with
      // each note.
      const double t = i / rate;
      double f = SweptFrequency(layer, voice.frequency, t, voice.duration);
      if (layer.vibrato.depth > 0.0f) f *= 1.0 + layer.vibrato.depth * std::sin(kTau * layer.vibrato.rate * t);
      const float level = layer.envelope.Level(static_cast<float>(t), voice.duration);
      out[static_cast<std::size_t>(index)] += osc.Next(f, rate) * level;
    }
  }
  // Filter and tremolo run over the whole layer so sweeps and pulses stay in time with the clip.
  Filter filter(layer.filter, rate);
  const double span = std::max(1.0, static_cast<double>(out.size()));
  const bool sweeping = layer.filter.cutoffEnd > 0.0f;
  filter.SetCutoff(layer.filter.cutoff);
  // In a loop the filter enters each pass with what the previous pass left in it; warming it on
  // one pass first keeps the seam free of the filter's start-up transient.
  if (loop && !sweeping)
    for (float v : out) (void)filter.Process(v);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Working out coefficients takes several trigonometric calls, so a sweep moves in steps of 32
    // samples, under a millisecond at 44100. The cut-off changes by equal ratios over the layer.
    if (sweeping && i % 32 == 0)
      filter.SetCutoff(layer.filter.cutoff * std::pow(static_cast<double>(layer.filter.cutoffEnd) / layer.filter.cutoff, i / span));
    float v = filter.Process(out[i]);
    if (layer.tremolo.depth > 0.0f) {
      const double t = (first + static_cast<long long>(i)) / rate;
      // The factor swings between 1 and 1 - depth: at depth 0.5 it is 1 at time 0 and 0.5 half a
      // cycle later.
      v *= static_cast<float>(1.0 - layer.tremolo.depth * (0.5 - 0.5 * std::cos(kTau * layer.tremolo.rate * t)));
    }
    out[i] = v * layer.volume;
  }
}

}  // namespace

float Envelope::Level(float t, float duration) const {
  if (t < 0.0f || t >= duration) return 0.0f;
  // An attack or decay of zero fails its comparison, so neither division can be by zero.
  const auto attackDecay = [this](float x) {
    if (x < attack) return x / attack;
    if (x < attack + decay) return 1.0f - (1.0f - sustain) * (x - attack) / decay;
    return sustain;
  };
  const float releaseStart = std::max(0.0f, duration - release);
  if (t < releaseStart || release <= 0.0f) return attackDecay(t);
  // The release fades in a straight line from the level reached at its start. With a duration of
  // 1, a release of 0.2 and a sustain of 0.5 already reached, the level at 0.9 is 0.5·0.1/0.2 =
  // 0.25.
  return attackDecay(releaseStart) * (duration - t) / release;
}

float SynthLayer::End() const {
  float end = duration;
  for (const Note& n : notes) end = std::max(end, n.start + n.duration);
  // The last repeat starts repeat - 1 intervals late: start 1, duration 0.5, three repeats and an
  // interval of 0.5 end at 2.5.
  return start + end + static_cast<float>(std::max(0, repeat - 1)) * interval;
}

AudioClip Synthesize(const SynthRecipe& recipe) {
  const double rate = recipe.sampleRate;
  float length = recipe.length;
  // Without a set length the clip lasts until its latest layer ends, and it has at least one frame
  // in any case.
  if (length <= 0.0f)
    for (const SynthLayer& layer : recipe.layers) length = std::max(length, layer.End());
  const long long frames = std::max(1LL, static_cast<long long>(std::llround(length * rate)));
  const int channels = recipe.channels;
  std::vector<float> mix(static_cast<std::size_t>(frames * channels), 0.0f);

  std::vector<float> layerBuffer;
  for (std::size_t l = 0; l < recipe.layers.size(); ++l) {
    const SynthLayer& layer = recipe.layers[l];
    // Each layer has its own generator, so changing the notes of one leaves the noise of the
    // others as it was. The unsigned arithmetic may wrap.
    NoiseGenerator noise(recipe.seed * 2654435761u + static_cast<std::uint32_t>(l) * 40503u + 1u);
    long long first = 0;
    RenderLayer(layer, rate, recipe.loop, noise, layerBuffer, first);
    // Pan -1 to 1 maps to a quarter turn, so the squares of the two gains add up to a constant. In
    // the centre both are 0.707, which the factor √2 below brings back to 1; a hard-panned side
    // gets 1.41. Mono clips ignore pan.
    const float angle = (std::clamp(layer.pan, -1.0f, 1.0f) + 1.0f) * static_cast<float>(std::numbers::pi / 4.0);
    const float gains[2] = {std::cos(angle), std::sin(angle)};
    for (std::size_t i = 0; i < layerBuffer.size(); ++i) {
      long long frame = first + static_cast<long long>(i);
      // In a loop the tail carries on over the beginning: with 1000 frames, frame 1200 is added at
      // 200. Otherwise the rest of the layer lies past the end too, so the loop can stop.
      if (frame >= frames) {
        if (!recipe.loop) break;
        frame %= frames;
      }
      if (frame < 0) continue;
      const std::size_t at = static_cast<std::size_t>(frame * channels);
      if (channels == 1) mix[at] += layerBuffer[i];
      else {
        mix[at] += layerBuffer[i] * gains[0] * static_cast<float>(std::numbers::sqrt2);
        mix[at + 1] += layerBuffer[i] * gains[1] * static_cast<float>(std::numbers::sqrt2);
      }
    }
  }
  for (float& s : mix) s = std::clamp(s * recipe.gain, -1.0f, 1.0f);
  return AudioClip(recipe.name, channels, recipe.sampleRate, std::move(mix));
}

// Returns 0 for a name it cannot read. The first letter may be in either case, but a flat is a
// lower-case b, so "bb3" is B flat in octave 3.
float NoteFrequency(const std::string& name) {
  // Counted from C, because the octave number changes at C and not at A.
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) return 0.0f;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return 0.0f;
  int semitone = kSemitone[letter - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') { ++semitone; ++i; }
  else if (name[i] == 'b') { --semitone; ++i; }
  if (i >= name.size()) return 0.0f;
  int octave = 0;
  bool negative = false;
  if (name[i] == '-') { negative = true; ++i; }
  if (i >= name.size()) return 0.0f;
  for (; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0.0f;
    octave = octave * 10 + (name[i] - '0');
    if (octave > 10) return 0.0f;  // beyond hearing, and a long number would overflow
  }
  if (negative) octave = -octave;
  // C4 gives 12·5 + 0 = 60 and A4 gives 69, which the next line turns into 440 Hz. A flat on C
  // drops below the octave as it should: "Cb4" is 59, the same as B3.
  const int midi = 12 * (octave + 1) + semitone;
  return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

}  // namespace Engine::Audio
