// Materials (Materials/<name>.yaml); texture names resolve against the built-in sprites.
#include <filesystem>

#include "engine/render/RenderAssets.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the assets are built once and reused for every input; the path is a placeholder, as
  // materials arrive as text and not from files.
  static Engine::Render::RenderAssets textures(std::filesystem::path("/nonexistent/kestro-fuzz"));
  try {
    (void)Engine::Render::RenderAssets::ParseMaterial(Kestro::Fuzz::Text(data, size), "fuzz.yaml", &textures);
  } catch (const Engine::Render::AssetError&) {
  }
  return 0;
}
