#pragma once
// How a state switch fires handlers (bit flags).

namespace Kestro {

enum class SwitchType : int {
  NoEvents = 0,
  FirePrevExitEvent = 1,
  FireNextEnterEvent = 2,
  Regular = 3,
};

constexpr bool HasFlag(SwitchType value, SwitchType flag) {
  return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
}

}  // namespace Kestro
