#pragma once
// The sound synthesiser: clips are rendered at load from small recipes (assets/Audio/*.yaml).
// A recipe mixes layers; a layer is one oscillator voice, or a sequence of notes played with the
// same oscillator, shaped by a sweep, vibrato, an ADSR envelope, tremolo and a filter. Rendering
// is deterministic: noise comes from a generator seeded by the recipe, local to the render.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine::Audio {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class SweepCurve { Linear, Exponential };
enum class FilterType { None, OnePoleLowpass, OnePoleHighpass, Lowpass, Highpass, Bandpass };

struct Envelope {
  float attack = 0.005f;   // seconds to full level
  float decay = 0.0f;      // seconds from full level to sustain
  float sustain = 1.0f;    // level held until the release
  float release = 0.01f;   // seconds to silence, ending with the voice
  // Level at time t of a voice lasting `duration` seconds.
  float Level(float t, float duration) const;
};

struct Modulation {
  float rate = 0.0f;   // hertz
  float depth = 0.0f;  // vibrato: fraction of the frequency; tremolo: 0..1 of the level
};

struct FilterSettings {
  FilterType type = FilterType::None;
  float cutoff = 1000.0f;     // hertz at the layer's start
  float cutoffEnd = 0.0f;     // hertz at its end (0: no sweep)
  float q = 0.7071f;          // biquads only
};

struct Note {
  float frequency = 0.0f;  // hertz; 0 is a rest
  float start = 0.0f;      // seconds from the layer's start
  float duration = 0.0f;   // seconds sounding (envelope included)
};

struct SynthLayer {
  Wave wave = Wave::Sine;
  float frequency = 440.0f;      // hertz (noise: sample-and-hold rate, 0 for white noise)
  float frequencyEnd = 0.0f;     // sweep target over each voice (0: no sweep); scales note pitches
  SweepCurve sweep = SweepCurve::Exponential;
  float duty = 0.5f;             // square waves
  float start = 0.0f;            // seconds into the clip
  float duration = 0.0f;         // single-voice layers
  float volume = 1.0f;
  float pan = 0.0f;              // -1 left .. 1 right (stereo clips)
  Envelope envelope;
  Modulation vibrato;
  Modulation tremolo;
  FilterSettings filter;
  std::vector<Note> notes;       // when not empty, the layer plays these instead of one voice
  int repeat = 1;                // the layer's voices again every `interval` seconds
  float interval = 0.0f;

  float End() const;             // seconds into the clip when the layer's last voice ends
};

struct SynthRecipe {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  float length = 0.0f;   // seconds; 0: until the last layer ends
  bool loop = false;     // tails past the end wrap to the start, so the clip loops seamlessly
  float gain = 1.0f;
  std::uint32_t seed = 1;
  std::vector<SynthLayer> layers;
};

AudioClip Synthesize(const SynthRecipe& recipe);

// Reads a recipe; errors throw std::runtime_error with the file, the line and the key.
SynthRecipe ParseSynthRecipe(const std::string& yamlText, const std::string& fileName);
SynthRecipe LoadSynthRecipe(const std::string& path);
AudioClip SynthesizeFile(const std::string& path);

// "A4" -> 440 Hz; sharps '#', flats 'b'. Returns 0 for text that is not a note name.
float NoteFrequency(const std::string& name);

}  // namespace Engine::Audio
