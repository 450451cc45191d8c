// The audio mixer (Audio/mixer.yaml).
#include <stdexcept>

#include "engine/audio/AudioMixer.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A runtime error is an accepted refusal of bad input; other exception types end the fuzz run.
  try {
    (void)Engine::Audio::AudioMixer::Parse(Kestro::Fuzz::Text(data, size), "fuzz.yaml");
  } catch (const std::runtime_error&) {
  }
  return 0;
}
