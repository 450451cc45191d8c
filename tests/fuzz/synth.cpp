// Sound recipes (Audio/<name>.yaml); short ones are also synthesised, so the numbers reach the
// oscillators, envelopes and filters.
#include <stdexcept>

#include "engine/audio/Synth.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const Engine::Audio::SynthRecipe recipe = Engine::Audio::ParseSynthRecipe(Kestro::Fuzz::Text(data, size), "fuzz.yaml");
    float length = recipe.length;
    if (length <= 0.0f)
      for (const auto& layer : recipe.layers) length = std::max(length, layer.End());
    // Voices cost time per sample: a tenth of a second with a few voices keeps the fuzzer fast.
    std::size_t voices = 0;
    for (const auto& layer : recipe.layers) voices += (layer.notes.empty() ? 1 : layer.notes.size()) * static_cast<std::size_t>(layer.repeat);
    if (length * static_cast<float>(recipe.sampleRate) <= 4800.0f && voices <= 64) (void)Engine::Audio::Synthesize(recipe);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
