// Sprite recipes (Sprites/<name>.yaml), painted into pictures.
#include "engine/render/RenderAssets.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Only an asset error is an expected refusal; a different exception is left to stop the fuzzer.
  try {
    (void)Engine::Render::RenderAssets::ParseSpriteRecipe(Kestro::Fuzz::Text(data, size), "fuzz.yaml");
  } catch (const Engine::Render::AssetError&) {
  }
  return 0;
}
