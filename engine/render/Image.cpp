/*
 * Converts pixels between bytes and float colours, flips pictures, and moves them between PNG data
 * and memory through stb. Both decoding paths request four channels whatever the source holds,
 * copy the result into the image's own vector and free stb's buffer. Failures throw
 * std::runtime_error starting with the given name or path. Changing pixels here leaves version
 * alone, so the caller bumps it.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace Engine::Render {

namespace {
// Clamping keeps the cast in range and adding 0.5 rounds to nearest: 0.5 becomes 128, 2.0 becomes
// 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// At does no range check, so x and y must lie inside the picture.
Color Image::GetPixel(int x, int y) const {
  const std::uint8_t* p = At(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, const Color& c) {
  std::uint8_t* p = At(x, y);
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void Image::FlipVertically() {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Rows swap from both ends inwards and an odd middle row stays put: height 5 swaps 0 with 4 and
  // 1 with 3.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = &pixels[y * row];
    std::uint8_t* b = &pixels[(height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

Image Image::DecodePng(const std::uint8_t* data, std::size_t size, const std::string& name) {
  // The decoder counts bytes in an int; nothing of ours comes near, a hostile buffer might.
  if (!data || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::runtime_error(fmt::format("{}: not a readable PNG ({} bytes)", name, size));
  int w = 0, h = 0, n = 0;
  stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
  if (!decoded) throw std::runtime_error(fmt::format("{}: not a readable PNG ({})", name, stbi_failure_reason()));
  if (w <= 0 || h <= 0) {
    // No owner holds the raw buffer, so it is freed before the throw.
    stbi_image_free(decoded);
    throw std::runtime_error(fmt::format("{}: not a readable PNG (no pixels)", name));
  }
  Image image(w, h);
  std::memcpy(image.pixels.data(), decoded, image.pixels.size());
  stbi_image_free(decoded);
  return image;
}

Image Image::LoadPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  stbi_uc* decoded = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!decoded) throw std::runtime_error(fmt::format("{}: not a readable PNG ({})", path, stbi_failure_reason()));
  if (w <= 0 || h <= 0) {
    stbi_image_free(decoded);
    throw std::runtime_error(fmt::format("{}: not a readable PNG (no pixels)", path));
  }
  Image image(w, h);
  std::memcpy(image.pixels.data(), decoded, image.pixels.size());
  stbi_image_free(decoded);
  return image;
}

void Image::WritePng(const std::string& path) const {
  if (empty()) throw std::runtime_error(fmt::format("{}: cannot write an empty image", path));
  // The last argument is the row stride in bytes; rows are packed without padding.
  if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4))
    throw std::runtime_error(fmt::format("{}: could not write the PNG", path));
}

}  // namespace Engine::Render
