#pragma once
// Shared helpers of the animation asset readers: every failure names the source, line and key.
#include <yaml-cpp/yaml.h>

#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/io/DataLimits.h"

namespace Engine::Animation::detail {

[[noreturn]] inline void Fail(const std::string& source, const YAML::Node& node, std::string_view key, std::string_view why) {
  const int line = node.IsDefined() ? node.Mark().line + 1 : 0;
  throw std::runtime_error(fmt::format("{}:{}: {}: {}", source, line, IO::QuoteText(key, 60, '\0'), why));
}

template <class T>
T As(const std::string& source, const YAML::Node& node, std::string_view key) {
  if (!node.IsDefined() || !node.IsScalar()) Fail(source, node, key, "expected a value");
  T value{};
  try {
    value = node.as<T>();
  } catch (const YAML::Exception&) {
    Fail(source, node, key, "wrong value type");
  }
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) Fail(source, node, key, "expected a finite number");
  return value;
}

// Bounded first (nesting, aliases), so neither the parser nor the walk over the tree runs away.
inline YAML::Node Parse(std::string_view text, const std::string& source) {
  IO::CheckYamlBounds(text, source);
  try {
    return YAML::Load(std::string(text));
  } catch (const YAML::Exception& e) {
    throw std::runtime_error(fmt::format("{}:{}: {}", source, e.mark.line + 1, e.msg));
  }
}

// Runs a whole reader: a conversion yaml-cpp refuses anywhere in it still names the source and line.
template <class Body>
auto Guard(const std::string& source, Body&& body) {
  try {
    return body();
  } catch (const YAML::Exception& e) {
    throw std::runtime_error(fmt::format("{}:{}: {}", source, e.mark.line >= 0 ? e.mark.line + 1 : 0, e.msg));
  }
}

}  // namespace Engine::Animation::detail
