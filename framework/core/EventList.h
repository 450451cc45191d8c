#pragma once
// A class that declares events: the framework's registry and the game's subclass of it each have
// one. The registry visits the lists in order (framework first) and fills their fields.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/core/Fwd.h"

namespace Kestro {

class EventList {
 public:
  virtual ~EventList() = default;
  // Full dotted name of the declaring class, used in the duplicate-name error.
  virtual const char* DeclaringClass() const = 0;
  // Calls registry.Declare(DeclaringClass(), "Name", Name) for every field, in declaration order.
  virtual void Declare(EventRegistry& registry) = 0;
};

// Further declaring lists (the game's) register here from a static initialiser, before main:
//   KESTRO_EVENT_LIST(Kestro::Application::GameEvents)
// The table is filled once and only read afterwards; every runtime makes its own list objects.
class EventListTable {
 public:
  using Factory = std::unique_ptr<EventList> (*)();
  static EventListTable& Global();
  void Add(Factory factory) { factories_.push_back(factory); }
  const std::vector<Factory>& factories() const { return factories_; }

 private:
  std::vector<Factory> factories_;
};

template <class L>
struct EventListRegistrar {
  EventListRegistrar() {
    EventListTable::Global().Add([]() -> std::unique_ptr<EventList> { return std::make_unique<L>(); });
  }
};

}  // namespace Kestro

#define KESTRO_EVENT_LIST(ListType) \
  namespace {                       \
  const ::Kestro::EventListRegistrar<ListType> kestroEventListRegistrar_{}; \
  }
