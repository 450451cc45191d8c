#pragma once
// YAML text of reflected objects and records, and back. Reading ignores keys that match no field
// (at any depth) and leaves fields the text does not mention at their values; anything else that
// is wrong throws the reader's DataError naming the file, the line and the key.
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"
#include "engine/io/ReadContext.h"
#include "framework/resources/settings/Instance.h"

namespace Kestro::Settings {

// Deserialize<T> returns a new value, so it serves records and other movable types; shared
// settings assets (not copyable) are filled in place with DeserializeInto.
class Yaml {
 public:
  template <class T>
  static std::string Serialize(const T& data) { return SerializeFields({}, Engine::TypeOf<T>(), InstanceOf(data)); }
  // With the given serializer (how assets are named in the text).
  template <class T>
  static std::string Serialize(const Engine::IO::WriteContext& serializer, const T& data) {
    return SerializeFields(serializer, Engine::TypeOf<T>(), InstanceOf(data));
  }

  template <class T>
  static T Deserialize(std::string_view text) {
    T value{};
    DeserializeInto(text, "YAML text", Engine::TypeOf<T>(), InstanceOf(value));
    return value;
  }
  // The text resource at `path` (resource path without extension) of the running runtime's assets.
  template <class T>
  static T DeserializeFile(std::string_view path) {
    T value{};
    DeserializeFileInto(path, Engine::TypeOf<T>(), InstanceOf(value));
    return value;
  }

  // The untyped forms; `instance` follows the reflection's field convention (see Instance.h).
  static std::string SerializeFields(const Engine::IO::WriteContext& serializer, const Engine::TypeInfo& type,
                                     const void* instance);
  static void DeserializeInto(std::string_view text, const std::string& file, const Engine::TypeInfo& type,
                              void* instance);
  static void DeserializeFileInto(std::string_view path, const Engine::TypeInfo& type, void* instance);
};

}  // namespace Kestro::Settings
