// Pictures from outside (a downloaded texture, a damaged asset) that hold no image are refused
// with one error naming them, before the decoder reads anything (an empty buffer reached a null
// copy inside it).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Image.h"

namespace {

using Engine::Render::Image;

struct NoPicture {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

class NotAPicture : public ::testing::TestWithParam<NoPicture> {};

TEST_P(NotAPicture, IsRefusedNamingIt) {
  const auto& bytes = GetParam().bytes;
  try {
    (void)Image::DecodePng(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "download.png");
    FAIL() << "decoded";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("download.png: not a readable PNG", 0), 0u) << e.what();
  }
}

// The PNG signature and an IHDR chunk of a 0 x 0 picture.
std::vector<std::uint8_t> ZeroByZero() {
  return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 0, 0, 0, 0, 0,
          8,    6,   0,   0,   0,    0,    0,    0,    0, 0};
}

INSTANTIATE_TEST_SUITE_P(Cases, NotAPicture,
                         ::testing::Values(NoPicture{"Empty", {}}, NoPicture{"OnlyTheSignature", {0x89, 'P', 'N', 'G'}},
                                           NoPicture{"ZeroByZero", ZeroByZero()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
