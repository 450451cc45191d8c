#pragma once
// An RGBA8 picture in memory. Used for textures loaded from PNG, procedural sprites, glyph atlases
// and read-backs of the screen or of a render target (screenshots, tests).
// Orientation, the one rule for every user: row 0 is the picture's top row (as in PNG files, screen
// read-backs, glyph atlases and the software rasteriser's targets). Texture coordinates that place
// a picture (mesh uvs, Sprite::uv(), canvas graphics, RawImage::uvRect) put v = 0 at the picture's
// bottom, y up. Whoever samples converts: the 3D renderer uploads rows bottom first, and the canvas
// turns v into 1 - v when it builds its draw list, whose uvs count rows from row 0.
// The GPU copy is refreshed whenever `version` changes, so canvas and render code share pictures
// without knowing about GL.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace Engine::Render {

struct Image {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4
  std::uint64_t version = 0;         // bump after changing pixels
  bool linearFilter = true;

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
  Color GetPixel(int x, int y) const;  // components in [0, 1]
  void SetPixel(int x, int y, const Color& c);
  void FlipVertically();  // GL reads rows bottom first

  // Throws std::runtime_error naming the file when it cannot be read or written.
  static Image LoadPng(const std::string& path);
  static Image DecodePng(const std::uint8_t* data, std::size_t size, const std::string& nameForErrors);
  void WritePng(const std::string& path) const;
};

}  // namespace Engine::Render
