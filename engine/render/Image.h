#pragma once
// An RGBA8 picture in memory, rows from the top. Used for textures loaded from PNG, procedural
// sprites, and read-backs of the screen or of a render target (screenshots, tests).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace Engine::Render {

struct Image {
  std::string name;           // for messages and tools (font atlas pages name themselves)
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4, top row first
  std::uint64_t version = 0;         // bumped by code that edits pixels in place (glyph atlases)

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
