#pragma once
// A placement name; none when the caller names no placement.
#include <optional>
#include <string>

namespace Kestro::Services {

using AdTag = std::optional<std::string>;

}  // namespace Kestro::Services
