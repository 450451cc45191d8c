/*
 * Holds the parts of events that need no template: trace recording, the shared exceptions and the
 * conversion of payload values for the trace. SaveLogs asks Tracing first, converts the payload,
 * then calls Record.
 */
#include "framework/core/Event.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/core/Component.h"
#include "framework/core/Exceptions.h"

namespace Kestro {

bool EventBase::Tracing() const { return traceWorld_ != nullptr && traceWorld_->trace().enabled(); }

// Uses traceWorld_ unchecked, so call it only after Tracing has returned true.
void EventBase::Record(std::span<const Engine::Value> args) const {
  traceWorld_->trace().Record(traceWorld_->time().frameCount, name, args);
}

void EventBase::ThrowReplaced() {
  throw Exceptions::Exception("An event cannot be replaced by another event");
}

void EventBase::ThrowNoArguments() { throw Exceptions::Exception("This should not be called!"); }

// A null pointer becomes a default Value, so an event carrying null can still be traced.
Engine::Value ToTraceValue(const Engine::Object* object) {
  if (!object) return Engine::Value();
  return Engine::Value(object->name());
}

Engine::Value ToTraceValue(const Engine::Component* component) {
  if (!component) return Engine::Value();
  return Engine::Value(component->name());
}

Engine::Value ToTraceValue(const ItemData& item) {
  return Engine::Value(item.groupName + "/" + item.itemName + "/" + std::to_string(item.itemIndex));
}

}  // namespace Kestro
