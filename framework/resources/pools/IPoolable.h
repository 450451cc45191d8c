#pragma once
// The mark of a template class that gets a pool at boot. A class is marked in its Reflect with
// `t.tag(IPoolable::tag)`; subclasses inherit the mark.
#include "engine/core/Reflection.h"

namespace Kestro::Managers {

struct IPoolable {
  static constexpr const char* tag = "poolable";
  static bool IsPoolable(const Engine::TypeInfo& type) { return type.HasTag(tag); }
};

}  // namespace Kestro::Managers
