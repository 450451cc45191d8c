#pragma once
// Reading audio data files (recipes, mixers) with errors that name the file, the line and the key.
// Engine-internal: includes yaml-cpp.
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include "engine/io/DataLimits.h"

namespace Engine::Audio::Internal {

class YamlFields {
 public:
  explicit YamlFields(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }

  [[noreturn]] void Fail(const YAML::Node& node, std::string_view key, std::string_view why) const {
    const int line = node.IsDefined() && node.Mark().line >= 0 ? node.Mark().line + 1 : 0;
    throw std::runtime_error(fmt::format("{}:{}: key {}: {}", file_, line, IO::QuoteText(key, 60, '\''), why));
  }

  // Bounded first (nesting, aliases), so neither the parser nor the walk over the tree runs away.
  YAML::Node Parse(const std::string& text) const {
    IO::CheckYamlBounds(text, file_);
    try {
      return YAML::Load(text);
    } catch (const YAML::Exception& e) {
      throw std::runtime_error(fmt::format("{}:{}: {}", file_, e.mark.line + 1, e.msg));
    }
  }

  // Runs a whole reader: a conversion yaml-cpp refuses anywhere in it still names the file and line.
  template <class Body>
  auto Guard(Body&& body) const {
    try {
      return body();
    } catch (const YAML::Exception& e) {
      throw std::runtime_error(fmt::format("{}:{}: {}", file_, e.mark.line >= 0 ? e.mark.line + 1 : 0, e.msg));
    }
  }

  // Every key of a map must be one of `allowed`, so a misspelt key is reported, not ignored.
  void RequireMap(const YAML::Node& node, std::string_view key) const {
    if (!node.IsMap()) Fail(node, key, "expected a map");
  }
  void CheckKeys(const YAML::Node& map, std::string_view where, std::initializer_list<std::string_view> allowed) const {
    RequireMap(map, where);
    for (const auto& entry : map) {
      if (!entry.first.IsScalar()) Fail(entry.first, where, "a key must be a plain name");
      const std::string name = entry.first.Scalar();
      bool known = false;
      for (std::string_view a : allowed) known = known || a == name;
      if (!known) Fail(entry.first, name, fmt::format("unknown key in {}", where));
    }
  }

  float Float(const YAML::Node& map, const char* key, float fallback) const {
    const YAML::Node v = map[key];
    if (!v) return fallback;
    float value = 0.0f;
    try {
      value = v.as<float>();
    } catch (const YAML::Exception&) {
      Fail(v, key, "expected a number");
    }
    if (!std::isfinite(value)) Fail(v, key, "expected a finite number");
    return value;
  }
  float PositiveFloat(const YAML::Node& map, const char* key, float fallback) const {
    const float value = Float(map, key, fallback);
    if (!(value > 0.0f)) Fail(map[key] ? map[key] : map, key, "must be greater than zero");
    return value;
  }
  float NonNegativeFloat(const YAML::Node& map, const char* key, float fallback) const {
    const float value = Float(map, key, fallback);
    if (!(value >= 0.0f)) Fail(map[key] ? map[key] : map, key, "must not be negative");
    return value;
  }
  // A number in [low, high]; the message gives the range.
  float RangedFloat(const YAML::Node& map, const char* key, float fallback, float low, float high) const {
    const float value = Float(map, key, fallback);
    if (value < low || value > high) Fail(map[key] ? map[key] : map, key, fmt::format("must lie in [{}, {}]", low, high));
    return value;
  }
  int Int(const YAML::Node& map, const char* key, int fallback) const {
    const YAML::Node v = map[key];
    if (!v) return fallback;
    try {
      return v.as<int>();
    } catch (const YAML::Exception&) {
      Fail(v, key, "expected a whole number");
    }
  }
  bool Bool(const YAML::Node& map, const char* key, bool fallback) const {
    const YAML::Node v = map[key];
    if (!v) return fallback;
    try {
      return v.as<bool>();
    } catch (const YAML::Exception&) {
      Fail(v, key, "expected true or false");
    }
  }
  std::string String(const YAML::Node& map, const char* key, std::string fallback) const {
    const YAML::Node v = map[key];
    if (!v) return fallback;
    if (!v.IsScalar()) Fail(v, key, "expected text");
    return v.as<std::string>();
  }

 private:
  std::string file_;
};

}  // namespace Engine::Audio::Internal
