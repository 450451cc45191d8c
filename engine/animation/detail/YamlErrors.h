#pragma once
// Shared helpers of the animation asset readers: every failure names the source, line and key.
#include <yaml-cpp/yaml.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Engine::Animation::detail {

[[noreturn]] inline void Fail(const std::string& source, const YAML::Node& node, std::string_view key, std::string_view why) {
  const int line = node.IsDefined() ? node.Mark().line + 1 : 0;
  throw std::runtime_error(fmt::format("{}:{}: {}: {}", source, line, key, why));
}

template <class T>
T As(const std::string& source, const YAML::Node& node, std::string_view key) {
  if (!node.IsDefined() || !node.IsScalar()) Fail(source, node, key, "expected a value");
  try {
    return node.as<T>();
  } catch (const YAML::Exception&) {
    Fail(source, node, key, "wrong value type");
  }
}

inline YAML::Node Parse(std::string_view text, const std::string& source) {
  try {
    return YAML::Load(std::string(text));
  } catch (const YAML::ParserException& e) {
    throw std::runtime_error(fmt::format("{}:{}: {}", source, e.mark.line + 1, e.msg));
  }
}

}  // namespace Engine::Animation::detail
