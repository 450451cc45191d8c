/*
 * Checks FillTemplate, which replaces numbered placeholders such as {0} with the value at that
 * position. A parameterized table covers integers, each row giving a template, its values and the
 * expected text, and a single test covers strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/scene/ui/TextTemplate.h"
#include "tests/support/ParamName.h"

namespace {

using Kestro::Entities::FillTemplate;

struct IntCase {
  const char* text;
  std::vector<std::int32_t> values;
  const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing row is reported by its
// template text instead of raw bytes.
void PrintTo(const IntCase& c, std::ostream* os) { *os << c.text; }

class FillTemplateWithNumbers : public testing::TestWithParam<IntCase> {};

TEST_P(FillTemplateWithNumbers, ReplacesEveryNumberedPlaceholder) {
  const IntCase& c = GetParam();
  EXPECT_EQ(FillTemplate(c.text, std::span<const std::int32_t>(c.values)), c.expected);
}

// The {10} row needs eleven values: index 10 yields 10 and index 1 yields 1, which fails if {1} is
// matched by its first digit alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillTemplateWithNumbers,
    testing::Values(IntCase{"{0} of {1}", {3, 7}, "3 of 7"},
                    IntCase{"no placeholders", {3, 7}, "no placeholders"},
                    IntCase{"{1}{0}{1}", {1, 2}, "212"},             // every occurrence, any order
                    IntCase{"{0} and {2}", {5}, "5 and {2}"},        // placeholders beyond the values stay
                    IntCase{"{-1} {0}", {-4}, "{-1} -4"},            // negative numbers in decimal
                    IntCase{"{10} {1}", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "10 1"},
                    IntCase{"", {1}, ""}),
    Kestro::Testing::PrintedName());

TEST(FillTemplate, StringsGoInAsWritten) {
  const std::vector<std::string> values{"Ann", "{0}"};
  // A value that looks like an earlier placeholder is not filled again.
  EXPECT_EQ(FillTemplate("{0}: {1}", std::span<const std::string>(values)), "Ann: {0}");
}

}  // namespace
