#pragma once
// Reading audio data files (recipes, mixers) with errors that name the file, the line and the key.
// Engine-internal: includes yaml-cpp.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

namespace Engine::Audio::Internal {

class YamlFields {
 public:
  explicit YamlFields(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }

  [[noreturn]] void Fail(const YAML::Node& node, std::string_view key, std::string_view why) const {
    throw std::runtime_error(fmt::format("{}:{}: key '{}': {}", file_, node.Mark().line + 1, key, why));
  }

  YAML::Node Parse(const std::string& text) const {
    try {
      return YAML::Load(text);
    } catch (const YAML::Exception& e) {
      throw std::runtime_error(fmt::format("{}:{}: {}", file_, e.mark.line + 1, e.msg));
    }
  }

  // Every key of a map must be one of `allowed`, so a misspelt key is reported, not ignored.
  void RequireMap(const YAML::Node& node, std::string_view key) const {
    if (!node.IsMap()) Fail(node, key, "expected a map");
  }
  void CheckKeys(const YAML::Node& map, std::string_view where, std::initializer_list<std::string_view> allowed) const {
    RequireMap(map, where);
    for (const auto& entry : map) {
      const std::string name = entry.first.as<std::string>();
      bool known = false;
      for (std::string_view a : allowed) known = known || a == name;
      if (!known) Fail(entry.first, name, fmt::format("unknown key in {}", where));
    }
  }

  float Float(const YAML::Node& map, const char* key, float fallback) const {
    const YAML::Node v = map[key];
    if (!v) return fallback;
    try {
      return v.as<float>();
    } catch (const YAML::Exception&) {
      Fail(v, key, "expected a number");
    }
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
