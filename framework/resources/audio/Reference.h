#pragma once
// An audio reference: a clip with how to play it (volume, pitch or a random pitch, a start delay,
// flat or positional, the mixer output) and the chance that the sound and music facades play it
// at all. A plain record set in settings assets.
#include "engine/audio/Fwd.h"
#include "engine/core/Reflection.h"

namespace Kestro::Audio {

struct Reference {
  Engine::Audio::AudioClip* clip = nullptr;
  float chance = 1.0f;  // read by the facades, not by the audio nodes
  float volume = 1.0f;
  float pitch = 1.0f;
  float delay = 0.0f;  // seconds before the clip starts
  bool spatial = false;
  bool randomPitch = false;
  float minRandomPitch = 0.0f;
  float maxRandomPitch = 0.0f;
  Engine::Audio::AudioMixerGroup* output = nullptr;

  float GetTargetVolume() const { return volume; }
  // A uniform draw in [minRandomPitch, maxRandomPitch] from the world's generator when
  // randomPitch is set, else pitch.
  float GetTargetPitch() const;

  KESTRO_RECORD(Reference)
};

}  // namespace Kestro::Audio
