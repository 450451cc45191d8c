/*
 * Shortens amounts by integer division before any floating-point step, so digits are cut rather
 * than rounded, and picks ordinal suffixes from the last two digits.
 */
#include "game/core/FormatManager.h"

#include <cmath>
#include <fmt/format.h>

namespace Kestro::Application::Managers {

namespace {
// Tenths as a real number in its shortest form: 15 -> "1.5", 10 -> "1".
std::string Tenths(std::int32_t tenths) { return fmt::format("{}", static_cast<float>(tenths) / 10.0f); }
}  // namespace

std::string FormatManager::ShortenNumber(std::int32_t num) {
  // Tested first, or 1,500,000 would come out as "1500K"; here it gives 15 tenths, "1.5M".
  if (num > 999999) return Tenths(num / 100000) + "M";
  // Negative amounts also end here, unshortened.
  if (num < 1000) return std::to_string(num);
  return Tenths(num / 100) + "K";
}

std::string FormatManager::Position(std::int32_t value) {
  const auto tens = static_cast<std::int64_t>(std::floor(static_cast<double>(value) / 10.0)) % 10;
  const std::int32_t last = value % 10;
  // Must precede the switch: 112 has tens digit 1 and would otherwise get "nd".
  if (tens == 1) return "th";
  switch (last) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

}  // namespace Kestro::Application::Managers
