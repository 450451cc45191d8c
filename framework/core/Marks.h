#pragma once
// Marks on registered types (Engine::TypeBuilder::tag). RuntimeInitialization puts a class into
// the boot order; RemoteParameter has no effect anywhere.
#include <string_view>

#include "engine/core/Reflection.h"

namespace Kestro {

struct RuntimeInitializationAttribute {
  static constexpr const char* tag = "RuntimeInitialization";
};
struct RemoteParameterAttribute {
  static constexpr const char* tag = "RemoteParameter";
};

// Whether the class itself (not a base class) carries the mark.
inline bool HasOwnMark(const Engine::TypeInfo& type, std::string_view mark) {
  for (const auto& t : type.tags)
    if (t == mark) return true;
  return false;
}

}  // namespace Kestro
