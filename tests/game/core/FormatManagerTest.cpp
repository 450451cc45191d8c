/*
 * Pins the text rules for shortened numbers and ordinal suffixes with tables of inputs and exact
 * outputs, weighted towards the values where a rule changes.
 */
#include "game/core/FormatManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Kestro::Application::Managers {
namespace {

// Decimals are cut, not rounded: 1999 gives 1.9K and 999999 stays 999.9K. A zero decimal is
// dropped, so 1050 gives 1K. Negative numbers are left whole.
TEST(FormatManager, ShortenNumberCutsThousandsAndMillionsToOneDecimal) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "0"},          {7, "7"},           {999, "999"},        {1000, "1K"},       {1050, "1K"},
      {1099, "1K"},      {1100, "1.1K"},     {1234, "1.2K"},      {1500, "1.5K"},     {1999, "1.9K"},
      {10000, "10K"},    {25460, "25.4K"},   {999999, "999.9K"},  {1000000, "1M"},    {1250000, "1.2M"},
      {1999999, "1.9M"}, {10000000, "10M"},  {2147483647, "2147.4M"}, {-5, "-5"},     {-1500, "-1500"},
  };
  for (const auto& [num, text] : cases) EXPECT_EQ(FormatManager::ShortenNumber(num), text) << num;
}

// Only the suffix is returned. Endings 11 to 13 take "th", so 111 differs from 101; zero and -1
// take it too.
TEST(FormatManager, PositionGivesTheEnglishOrdinalSuffix) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "th"},   {1, "st"},   {2, "nd"},   {3, "rd"},   {4, "th"},   {9, "th"},   {10, "th"},
      {11, "th"},  {12, "th"},  {13, "th"},  {14, "th"},  {21, "st"},  {22, "nd"},  {23, "rd"},
      {101, "st"}, {111, "th"}, {112, "th"}, {113, "th"}, {122, "nd"}, {1011, "th"}, {-1, "th"},
  };
  for (const auto& [place, suffix] : cases) EXPECT_EQ(FormatManager::Position(place), suffix) << place;
}

}  // namespace
}  // namespace Kestro::Application::Managers
