#pragma once
// Fills the numbered placeholders "{0}", "{1}", ... of a text template.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Kestro::Entities {

// Every occurrence of "{i}" becomes values[i], for i from 0 to the last index; other braces and
// placeholders beyond the values stay as written.
std::string FillTemplate(std::string_view text, std::span<const std::string> values);
std::string FillTemplate(std::string_view text, std::span<const std::int32_t> values);

}  // namespace Kestro::Entities
