#pragma once
// The payload types of the game's events that the framework does not know, and how the trace
// writes them.
//
// Game classes reach the event list only forward declared (game/core/Fwd.h), so the event code cannot
// see that a Character or an ObstacleBase is a scene component. The class's own .cpp, which sees it
// whole, registers how its pointers are written:
//
//   KESTRO_TRACE_AS_COMPONENT(Kestro::Application::Entities::Character)   // its object's name
//   KESTRO_TRACE_WITH(Kestro::Application::Managers::ItemCell, WriteCell) // any other rendering
//
// A null pointer is written as null. A class that never registered is written as its class name in
// angle brackets ("<Character>"), which shows in the trace that the registration is missing.
#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/core/Fwd.h"
#include "engine/core/Value.h"
#include "game/core/Fwd.h"

namespace Kestro::Application {

// A parameterless callback carried by a request event (the counter calls it when the coins land).
class Callback {
 public:
  Callback() = default;
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && std::is_invocable_v<F&>)
  Callback(F&& function) : function_(std::forward<F>(function)) {}  // NOLINT: implicit on purpose

  // Does nothing when empty.
  void operator()() const {
    if (function_) function_();
  }
  explicit operator bool() const { return static_cast<bool>(function_); }

 private:
  std::function<void()> function_;
};

// A callback has no value the trace could show: it is written as null.
Engine::Value ToTraceValue(const Callback& callback);

// Writes the object behind a pointer of one registered class.
using TraceWriter = Engine::Value (*)(const void* object);

class TraceWriters {
 public:
  // Filled by static registration before main; read-only afterwards.
  static TraceWriters& Global();
  void Add(std::type_index pointerType, TraceWriter writer) { writers_[pointerType] = writer; }
  TraceWriter Find(std::type_index pointerType) const;

 private:
  std::unordered_map<std::type_index, TraceWriter> writers_;
};

// The trace value of `object` through its class's registered writer (typeid of `const T*`).
Engine::Value WriteTracedPointer(const std::type_info& pointerType, const void* object, const char* className);

template <class T>
Engine::Value WriteTraced(const T* object, const char* className) {
  return WriteTracedPointer(typeid(const T*), object, className);
}

template <class T>
struct TraceWriterRegistrar {
  explicit TraceWriterRegistrar(TraceWriter writer) { TraceWriters::Global().Add(typeid(const T*), writer); }
};

// Writes a component as its object's name (the framework's rule for scene objects).
Engine::Value WriteComponent(const Engine::Component* component);

}  // namespace Kestro::Application

// The trace hooks of the game's pointer payloads, found by argument-dependent lookup from the
// framework's event code. They must be seen wherever such an event is raised, so the event list's
// header includes this one.
namespace Kestro::Entities {
Engine::Value ToTraceValue(const Node* node);
}  // namespace Kestro::Entities

namespace Kestro::Application::Entities {
Engine::Value ToTraceValue(const Character* character);
}  // namespace Kestro::Application::Entities

namespace Kestro::Application::Generation {
Engine::Value ToTraceValue(const ObstacleBase* obstacle);
}  // namespace Kestro::Application::Generation

namespace Kestro::Application::Managers {
Engine::Value ToTraceValue(const ItemCell* cell);
}  // namespace Kestro::Application::Managers

#define KESTRO_DETAIL_TRACE_CAT2(a, b) a##b
#define KESTRO_DETAIL_TRACE_CAT(a, b) KESTRO_DETAIL_TRACE_CAT2(a, b)

// In the class's .cpp, where the class is complete. `Class` derives from Engine::Component.
#define KESTRO_TRACE_AS_COMPONENT(Class)                                                       \
  namespace {                                                                                  \
  const ::Kestro::Application::TraceWriterRegistrar<Class> KESTRO_DETAIL_TRACE_CAT(            \
      kestroTraceWriter_, __LINE__){[](const void* object) {                                   \
    return ::Kestro::Application::WriteComponent(static_cast<const Class*>(object));           \
  }};                                                                                          \
  }

// In the class's .cpp: `writer` is an `Engine::Value (const Class&)` function.
#define KESTRO_TRACE_WITH(Class, writer)                                                       \
  namespace {                                                                                  \
  const ::Kestro::Application::TraceWriterRegistrar<Class> KESTRO_DETAIL_TRACE_CAT(            \
      kestroTraceWriter_, __LINE__){                                                           \
      [](const void* object) { return writer(*static_cast<const Class*>(object)); }};          \
  }
