/*
 * Turns event payloads into trace values. Each ToTraceValue overload passes its pointer and a
 * fallback name to WriteTraced, which looks up the writer registered for that pointer type.
 */
#include "game/core/EventPayloads.h"

#include <string>

#include "engine/core/Component.h"

namespace Kestro::Application {

Engine::Value ToTraceValue(const Callback& /*callback*/) { return Engine::Value(); }

TraceWriters& TraceWriters::Global() {
  // Built on the first call, so registrars in other source files can add to it whatever order
  // static initialisation takes.
  static TraceWriters writers;  // filled by static registration before main, read-only afterwards
  return writers;
}

TraceWriter TraceWriters::Find(std::type_index pointerType) const {
  auto it = writers_.find(pointerType);
  return it == writers_.end() ? nullptr : it->second;
}

Engine::Value WriteTracedPointer(const std::type_info& pointerType, const void* object, const char* className) {
  if (!object) return Engine::Value();
  // The null check must come first, as a writer may dereference its object. The key is the
  // declared pointer type: a Character passed as a Node pointer uses Node's writer.
  if (TraceWriter writer = TraceWriters::Global().Find(std::type_index(pointerType))) return writer(object);
  return Engine::Value("<" + std::string(className) + ">");
}

Engine::Value WriteComponent(const Engine::Component* component) {
  if (!component) return Engine::Value();
  return Engine::Value(component->name());
}

}  // namespace Kestro::Application

namespace Kestro::Entities {
Engine::Value ToTraceValue(const Node* node) { return Application::WriteTraced(node, "Node"); }
}  // namespace Kestro::Entities

namespace Kestro::Application::Entities {
Engine::Value ToTraceValue(const Character* character) { return WriteTraced(character, "Character"); }
}  // namespace Kestro::Application::Entities

namespace Kestro::Application::Generation {
Engine::Value ToTraceValue(const ObstacleBase* obstacle) { return WriteTraced(obstacle, "ObstacleBase"); }
}  // namespace Kestro::Application::Generation

namespace Kestro::Application::Managers {
Engine::Value ToTraceValue(const ItemCell* cell) { return WriteTraced(cell, "ItemCell"); }
}  // namespace Kestro::Application::Managers
