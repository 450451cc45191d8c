#pragma once
// Number and place formatting for the counters, the game screen and the finish screen.
#include <cstdint>
#include <string>

namespace Kestro::Application::Managers {

class FormatManager {
 public:
  FormatManager() = delete;

  // A short text for a coin amount: below 1000 the plain number; up to 999,999 thousands with at
  // most one decimal ("1.5K", a zero tenth dropped: "1K"); above that millions ("2.3M"). Tenths
  // are cut, never rounded up (999,999 is "999.9K"). The decimal separator is always '.'.
  static std::string ShortenNumber(std::int32_t num);

  // The English ordinal suffix of a place: "st", "nd", "rd" or "th" (11, 12 and 13 take "th").
  static std::string Position(std::int32_t value);
};

}  // namespace Kestro::Application::Managers
