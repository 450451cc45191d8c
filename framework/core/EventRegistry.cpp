/*
 * Collects the declaring lists, has each one declare its events and owns the results. Build
 * indexes the lists by type, then each list calls back into the registry's Declare template, which
 * creates an event, fills the list's field and hands ownership to Add. A name clash only sets a
 * flag during that pass, so all clashes are logged before Build throws.
 */
#include "framework/core/EventRegistry.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "framework/core/Exceptions.h"

namespace Kestro {

// A function-local static is constructed on the first call, so registrars in other translation
// units can add factories whatever order their static initialisers run in.
EventListTable& EventListTable::Global() {
  static EventListTable table;  // filled by static registration before main, read-only afterwards
  return table;
}

void FrameworkEvents::Declare(EventRegistry& registry) {
#define KESTRO_DETAIL_DECLARE(Name, ...) registry.Declare(DeclaringClass(), #Name, Name);
  KESTRO_FRAMEWORK_EVENTS(KESTRO_DETAIL_DECLARE)
#undef KESTRO_DETAIL_DECLARE
}

namespace {
std::vector<std::unique_ptr<EventList>> DefaultLists() {
  std::vector<std::unique_ptr<EventList>> lists;
  lists.push_back(std::make_unique<FrameworkEvents>());
  for (auto factory : EventListTable::Global().factories()) lists.push_back(factory());
  return lists;
}
}  // namespace

EventRegistry::EventRegistry(Engine::World& world) : world_(world) { Build(DefaultLists()); }

EventRegistry::EventRegistry(Engine::World& world, std::vector<std::unique_ptr<EventList>> lists)
    : world_(world) {
  Build(std::move(lists));
}

void EventRegistry::Build(std::vector<std::unique_ptr<EventList>> lists) {
  lists_ = std::move(lists);
  for (auto& list : lists_) {
    // typeid of the dereferenced pointer gives the concrete list class, the key List<L>() looks
    // up. If two lists share a class, emplace keeps the first.
    listsByType_.emplace(std::type_index(typeid(*list)), list.get());
    if (auto* framework = dynamic_cast<FrameworkEvents*>(list.get()); framework && !framework_)
      framework_ = framework;
  }
  for (auto& list : lists_) list->Declare(*this);
  if (duplicateFound_)
    throw Exceptions::Exception("There are multiple events with same name in this project -_-");
}

void EventRegistry::Add(std::unique_ptr<EventBase> event) {
  event->SetTraceWorld(&world_);
  ordered_.push_back(event.get());
  byName_.emplace(event->name, event.get());
  // The move empties the local pointer, so it must follow the lines that read it.
  owned_.push_back(std::move(event));
}

void EventRegistry::ReportDuplicate(std::string_view name, std::string_view declaringClass) {
  duplicateFound_ = true;
  world_.log().Error(fmt::format("Event [{}] already defined in project but class [{}.Events] contains it too",
                                 name, declaringClass));
}

FrameworkEvents& EventRegistry::framework() {
  if (!framework_) throw Exceptions::Exception("This registry declares no framework events");
  return *framework_;
}

IEvent* EventRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

}  // namespace Kestro
