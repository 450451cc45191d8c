#pragma once
// How event payloads are written to the trace: numbers, booleans and strings as they are, a scene
// object (or component) as its object's name, an item as "group/item/index".
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Fwd.h"
#include "engine/core/Value.h"
#include "framework/core/ItemData.h"

namespace Kestro {

inline Engine::Value ToTraceValue(bool v) { return Engine::Value(v); }
inline Engine::Value ToTraceValue(std::int32_t v) { return Engine::Value(v); }
inline Engine::Value ToTraceValue(float v) { return Engine::Value(v); }
inline Engine::Value ToTraceValue(const std::string& v) { return Engine::Value(v); }
Engine::Value ToTraceValue(const Engine::Object* object);
Engine::Value ToTraceValue(const Engine::Component* component);
Engine::Value ToTraceValue(const ItemData& item);

template <class E>
  requires std::is_enum_v<E>
Engine::Value ToTraceValue(E value) {
  return Engine::Value(static_cast<std::int32_t>(value));
}

}  // namespace Kestro
