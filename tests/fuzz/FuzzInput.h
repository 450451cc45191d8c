#pragma once
// What every fuzz target shares: the input as text, and a way to split off a selector byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Kestro::Fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The first byte picks one of `count` readers; the rest is that reader's text.
inline std::size_t Select(const std::uint8_t*& data, std::size_t& size, std::size_t count) {
  if (size == 0) return 0;
  const std::size_t pick = data[0] % count;
  ++data;
  --size;
  return pick;
}

}  // namespace Kestro::Fuzz
