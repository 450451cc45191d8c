#pragma once
// A CPU-side RGBA8 image: decoded PNGs, procedural sprites, glyph atlases and read-back frames.
// The renderer uploads an image to a GPU texture the first time it draws it and again whenever
// its version changes, so UI and render code share pictures without knowing about GL.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Render {

struct Image {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4, rows bottom to top
  std::uint64_t version = 0;         // bump after changing pixels
  bool linearFilter = true;

  bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace Engine::Render
