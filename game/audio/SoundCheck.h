#pragma once
// Listening to the game's sounds as the player hears them: every audio reference of a settings
// record by its field path ("characterJump.player[1]"), and one reference played alone through an
// audio system's device (the loopback device mixes to memory), at its volume and pitch, through
// its mixer group, with its peak and RMS level. Used by tools/soundcheck and the level tests.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Fwd.h"
#include "engine/core/Fwd.h"
#include "framework/resources/audio/Reference.h"

namespace Kestro::Application::SoundCheck {

struct NamedReference {
  std::string name;
  const Kestro::Audio::Reference* reference = nullptr;
};

// The sound settings' looping sounds (the footsteps and the obstacle loops), by field name.
bool IsLoop(const std::string& name);

// Every Reference below the fields of `settings` (single, in lists, inside records), in order.
std::vector<NamedReference> ListReferences(const Engine::Reflected& settings);

struct Level {
  float peak = 0.0f;        // largest absolute sample of either channel
  float rms = 0.0f;         // over the sounding part (both channels)
  float loudest = 0.0f;     // the largest RMS over 50 ms: how loud it sounds at its loudest
  std::vector<float> mix;   // interleaved stereo at the device's rate
};

// Plays `reference` once (or `seconds` of it when looping) on a fresh source of `world` and
// renders it through `audio`'s loopback device. Silence (and an empty mix) on other outputs.
Level Measure(Engine::World& world, Engine::Audio::AudioSystem& audio, const Kestro::Audio::Reference& reference,
              float seconds = 0.0f);

// A 16-bit stereo WAV file of an interleaved mix.
void WriteWav(const std::filesystem::path& file, const std::vector<float>& stereo, int sampleRate);

}  // namespace Kestro::Application::SoundCheck
