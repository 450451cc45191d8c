#pragma once
// The music, sound and vibration switches and the review flag live in the engine preferences
// directly: read with a default, written and flushed at once.
#include <cstdint>
#include <string>

namespace Kestro::Services::detail {

std::int32_t ReadPreference(const std::string& key, std::int32_t value);
void WritePreference(const std::string& key, std::int32_t value);

}  // namespace Kestro::Services::detail
