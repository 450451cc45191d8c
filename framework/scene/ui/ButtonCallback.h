#pragma once
// One callback of a button, bound in a template by name: the object that receives it, optionally
// the component type that must answer, the method's registered name, and the text of its argument
// for methods that take one (converted to the method's argument kind).
//
//   pointerClick:
//     - {target: {ref: ../..}, method: OnNextButtonClicked}
//     - {target: {ref: .}, component: Kestro.Entities.Text, method: SetText, argument: "Go!"}
#include <string>
#include <vector>

#include "engine/core/Fwd.h"
#include "engine/core/Reflection.h"

namespace Kestro::Entities {

struct ButtonCallback {
  KESTRO_RECORD(ButtonCallback)

  Engine::Object* target = nullptr;
  std::string component;  // full or short type name; empty: every component that has the method
  std::string method;
  std::string argument;
};

using ButtonCallbacks = std::vector<ButtonCallback>;

// Calls every callback in order. A callback whose method no component of its target has is
// skipped with a warning in the world's log (a template naming a method that does not exist).
// Returns how many methods were called.
int InvokeCallbacks(const ButtonCallbacks& callbacks);
// The same, copying the list into `snapshot` (a buffer the caller keeps and does not read): no
// allocation once the buffer has held the list, for callbacks run during a race.
int InvokeCallbacks(const ButtonCallbacks& callbacks, ButtonCallbacks& snapshot);

// Whether some component of the callback's target (of its named type, if any) has its method.
// An entry without a target has none.
bool HasReceiver(const ButtonCallback& callback);

}  // namespace Kestro::Entities
