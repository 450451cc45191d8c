#pragma once
// The reflection addresses reflected objects by their Reflected* and plain records by their own
// address; these give the right pointer for either.
#include <type_traits>

#include "engine/core/Reflection.h"

namespace Kestro::Settings {

template <class T>
void* InstanceOf(T& value) {
  if constexpr (std::is_base_of_v<Engine::Reflected, T>) return static_cast<Engine::Reflected*>(&value);
  else return &value;
}
template <class T>
const void* InstanceOf(const T& value) {
  if constexpr (std::is_base_of_v<Engine::Reflected, T>) return static_cast<const Engine::Reflected*>(&value);
  else return &value;
}

}  // namespace Kestro::Settings
