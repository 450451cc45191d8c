#pragma once
// Readable names for parameterised tests, so that a failing case is found by its name. Without a
// PrintTo, gtest shows a parameter as a dump of its bytes (addresses included); every parameter
// type gets a PrintTo, and suites whose cases carry no name of their own pass PrintedName as the
// name generator, which makes the test's name out of that same printout.
#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace Kestro::Testing {

// Letters and digits kept, everything between them one '_'; a minus before a digit is "minus"
// and a decimal point "p", so that 0.5 and -5 keep apart from 5.
inline std::string TestNameFrom(const std::string& text) {
  std::string name;
  bool gap = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool digitNext = i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
    if (std::isalnum(c)) {
      if (gap && !name.empty()) name += '_';
      name += static_cast<char>(c);
      gap = false;
    } else if (c == '-' && digitNext) {
      if (!name.empty()) name += '_';
      name += "minus";
      gap = false;
    } else if (c == '.' && digitNext && !name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) {
      name += 'p';
    } else {
      gap = true;
    }
  }
  return name.empty() ? std::string("Unnamed") : name;
}

struct PrintedName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& info) const {
    return TestNameFrom(::testing::PrintToString(info.param));
  }
};

}  // namespace Kestro::Testing
