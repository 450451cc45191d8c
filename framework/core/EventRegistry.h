#pragma once
// Creates every declared event once, names it after its field, and keeps the name-to-event
// dictionary. The framework's list comes first, then the lists registered in EventListTable.
// A name declared twice keeps its first event: the later field stays empty, the clash is logged,
// and construction ends with an error once every list has been visited.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Fwd.h"
#include "framework/core/EventList.h"
#include "framework/core/FrameworkEvents.h"
#include "framework/core/IEvent.h"

namespace Kestro {

class EventRegistry {
 public:
  // The framework's list followed by every registered list.
  explicit EventRegistry(Engine::World& world);
  // Exactly these lists, in this order (tools and tests).
  EventRegistry(Engine::World& world, std::vector<std::unique_ptr<EventList>> lists);
  EventRegistry(const EventRegistry&) = delete;
  EventRegistry& operator=(const EventRegistry&) = delete;

  template <class E>
  void Declare(std::string_view declaringClass, const char* name, E*& field) {
    if (byName_.count(name) > 0) {
      ReportDuplicate(name, declaringClass);
      field = nullptr;
      return;
    }
    auto event = std::make_unique<E>(name);
    field = event.get();
    Add(std::move(event));
  }

  IEvent* Find(std::string_view name) const;
  // Every event in creation order.
  const std::vector<IEvent*>& events() const { return ordered_; }
  std::size_t size() const { return ordered_.size(); }

  // The framework's list; an error when this registry was built without it.
  FrameworkEvents& framework();
  // A declaring list by its type; nullptr when this registry has none of it.
  template <class L>
  L* List() const {
    auto it = listsByType_.find(std::type_index(typeid(L)));
    return it == listsByType_.end() ? nullptr : static_cast<L*>(it->second);
  }

 private:
  void Build(std::vector<std::unique_ptr<EventList>> lists);
  void Add(std::unique_ptr<EventBase> event);
  void ReportDuplicate(std::string_view name, std::string_view declaringClass);

  Engine::World& world_;
  std::vector<std::unique_ptr<EventList>> lists_;
  std::unordered_map<std::type_index, EventList*> listsByType_;
  FrameworkEvents* framework_ = nullptr;
  std::vector<std::unique_ptr<EventBase>> owned_;
  std::vector<IEvent*> ordered_;
  std::unordered_map<std::string, IEvent*> byName_;
  bool duplicateFound_ = false;
};

}  // namespace Kestro
