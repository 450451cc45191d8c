#pragma once
// JSON text of reflected objects and records, and back, with the same reading rules as Yaml.
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"
#include "framework/resources/settings/Instance.h"

namespace Kestro::Settings {

class Json {
 public:
  template <class T>
  static std::string Serialize(const T& data) { return SerializeFields(Engine::TypeOf<T>(), InstanceOf(data)); }

  template <class T>
  static T Deserialize(std::string_view text) {
    T value{};
    DeserializeInto(text, "JSON text", Engine::TypeOf<T>(), InstanceOf(value));
    return value;
  }
  // The text resource at `path`; an empty path names no resource and fails like any missing one.
  template <class T>
  static T DeserializeFile(std::string_view path) {
    T value{};
    DeserializeFileInto(path, Engine::TypeOf<T>(), InstanceOf(value));
    return value;
  }

  static std::string SerializeFields(const Engine::TypeInfo& type, const void* instance);
  static void DeserializeInto(std::string_view text, const std::string& file, const Engine::TypeInfo& type,
                              void* instance);
  static void DeserializeFileInto(std::string_view path, const Engine::TypeInfo& type, void* instance);
};

}  // namespace Kestro::Settings
