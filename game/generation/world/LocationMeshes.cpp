/*
 * Translates between model names and location-0 names by finding "loc_" and its digits and
 * swapping the number. The two public functions are inverse views of one rule, one used to build
 * the mesh table and the other to check it.
 */
#include "game/generation/world/LocationMeshes.h"

#include <cctype>

namespace Kestro::Application::Generation {

namespace {
constexpr std::string_view marker = "loc_";

// Where "loc_" followed by digits starts, and where the digits end.
bool FindMarker(std::string_view name, std::size_t& start, std::size_t& end, std::int64_t& number) {
  // A "loc_" without digits is passed over and the search goes on. In "wall_loc_2_a" the marker
  // starts at 5, the digits end at 10 and the number is 2.
  for (std::size_t at = name.find(marker); at != std::string_view::npos; at = name.find(marker, at + 1)) {
    std::size_t d = at + marker.size();
    std::int64_t value = 0;
    const std::size_t first = d;
    // Nine digits at most, so the value also fits in 32 bits; further digits stay in the rest of
    // the name.
    while (d < name.size() && std::isdigit(static_cast<unsigned char>(name[d])) && d - first < 9) {
      value = value * 10 + (name[d] - '0');
      ++d;
    }
    if (d == first) continue;
    start = at;
    end = d;
    number = value;
    return true;
  }
  return false;
}
}  // namespace

std::optional<std::string> LocationMeshName(std::string_view modelName, std::int32_t index) {
  std::size_t start = 0, end = 0;
  std::int64_t number = 0;
  // Tested apart from FindMarker, because a name with "loc_" but no digits after it is left out,
  // while one without "loc_" is shared by the locations.
  if (modelName.find(marker) == std::string_view::npos) return std::string(modelName);
  if (!FindMarker(modelName, start, end, number) || number != index) return std::nullopt;
  std::string out(modelName.substr(0, start));
  out += "loc_0";
  out += modelName.substr(end);
  return out;
}

// For index 2, "wall_loc_0_a" gives "wall_loc_2_a". A name without a numbered marker comes back
// unchanged.
std::string ModelForLocation(std::string_view name, std::int32_t index) {
  std::size_t start = 0, end = 0;
  std::int64_t number = 0;
  if (!FindMarker(name, start, end, number)) return std::string(name);
  std::string out(name.substr(0, start));
  out += "loc_" + std::to_string(index);
  out += name.substr(end);
  return out;
}

}  // namespace Kestro::Application::Generation
