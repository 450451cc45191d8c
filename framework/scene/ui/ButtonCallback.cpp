/*
 * Resolves template callbacks by name at the moment they are called. For each entry the target's
 * components are filtered by type, the method is looked up through reflection, the argument text
 * is converted to the kind it takes, and the method is invoked. HasReceiver makes the same search
 * without calling anything, so bindings can be checked beforehand.
 */
#include "framework/scene/ui/ButtonCallback.h"

#include <charconv>
#include <span>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace Kestro::Entities {

KESTRO_TYPE(ButtonCallback, "Kestro.Entities.ButtonCallback", void)
void ButtonCallback::Reflect(Engine::TypeBuilder<ButtonCallback>& t) {
  t.field("target", &ButtonCallback::target)
      .field("component", &ButtonCallback::component)
      .field("method", &ButtonCallback::method)
      .field("argument", &ButtonCallback::argument);
}

namespace {

// Text that does not parse, or a number out of range, leaves the initial zero: "12" and "12px"
// both give 12, "abc" gives 0. For Bool, only the exact texts "true" and "1" are true, so "True"
// is false.
Engine::Value ArgumentFor(const Engine::MethodInfo& method, const std::string& text) {
  if (method.arity == 0) return {};
  switch (method.argumentKind) {
    case Engine::ValueKind::Bool:
      return text == "true" || text == "1";
    case Engine::ValueKind::Int: {
      std::int32_t value = 0;
      std::from_chars(text.data(), text.data() + text.size(), value);
      return value;
    }
    case Engine::ValueKind::Float:
    case Engine::ValueKind::Double: {
      float value = 0.0f;
      std::from_chars(text.data(), text.data() + text.size(), value);
      return value;
    }
    default:
      return text;
  }
}

// Base types count as well: "Button" also accepts a ParticlesButton, by short or full name.
bool Matches(const Engine::TypeInfo& type, const std::string& wanted) {
  if (wanted.empty()) return true;
  for (const Engine::TypeInfo* t = &type; t; t = t->base)
    if (t->fullName == wanted || t->shortName == wanted) return true;
  return false;
}

}  // namespace

bool HasReceiver(const ButtonCallback& callback) {
  if (!callback.target) return false;
  for (const auto& c : callback.target->components())
    if (!c->IsDestroyed() && Matches(c->GetType(), callback.component) && c->GetType().FindMethod(callback.method))
      return true;
  return false;
}

int InvokeCallbacks(const ButtonCallbacks& callbacks) {
  ButtonCallbacks snapshot;
  return InvokeCallbacks(callbacks, snapshot);
}

int InvokeCallbacks(const ButtonCallbacks& callbacks, ButtonCallbacks& snapshot) {
  int called = 0;
  // A callback may change the list it belongs to (a screen rebinding its buttons): walk a copy.
  // Assigned into the caller's buffer, whose elements keep their strings' storage.
  snapshot = callbacks;
  // The loop walks the caller's buffer, so nothing may change it before this returns; a callback
  // that invokes another list needs a different buffer.
  for (const ButtonCallback& callback : snapshot) {
    Engine::Object* target = callback.target;
    // An entry without a live target is passed over with no warning and is not counted.
    if (!target || target->IsDestroyed()) continue;
    bool received = false;
    // A method may add components to its own object: only those there at the start are asked.
    const std::size_t count = target->components().size();
    // The list is read again on each pass because a call may also shrink it; the second test keeps
    // the index inside it.
    for (std::size_t i = 0; i < count && i < target->components().size(); ++i) {
      Engine::Component* c = target->components()[i].get();
      if (c->IsDestroyed() || !Matches(c->GetType(), callback.component)) continue;
      const Engine::MethodInfo* method = c->GetType().FindMethod(callback.method);
      // The search goes on after a match too, so one entry calls every matching component and can
      // add more than one to the result.
      if (!method) continue;
      const Engine::Value argument = ArgumentFor(*method, callback.argument);
      // A method without parameters gets an empty span, though argument still exists as an empty
      // value.
      method->invoke(c, std::span<const Engine::Value>(&argument, method->arity == 0 ? 0 : 1));
      received = true;
      ++called;
    }
    if (!received)
      target->world().log().Warning(
          fmt::format("Button callback {} has no receiver on object \"{}\"", callback.method, target->name()));
  }
  return called;
}

}  // namespace Kestro::Entities
