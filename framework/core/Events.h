#pragma once
// The registry of the framework's application events and the component on the "events" scene
// object that turns the native plug-ins' text answers into events.
//
//   Events::PostReset() = Events::PostReset() + Subscriber(this, &Coin::OnPostReset);
//   Events::LevelStarted().Call(3);
//
// Each `Events::Name` is a constant accessor: calling it returns the event of the running runtime.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "framework/core/FrameworkEvents.h"
#include "framework/scene/Base.h"

namespace Kestro {

// The framework events of the running runtime.
FrameworkEvents& CurrentFrameworkEvents();
[[noreturn]] void ThrowMissingEvent(const char* name);

template <class E>
struct FrameworkEventAccessor {
  E* FrameworkEvents::*field;
  const char* name;
  E& operator()() const {
    E* event = CurrentFrameworkEvents().*field;
    if (!event) ThrowMissingEvent(name);
    return *event;
  }
};

class Events : public Entities::Base {
  KESTRO_REFLECTED(Events)

 public:
  static constexpr const char* instanceName = "events";

#define KESTRO_DETAIL_EVENT_ACCESSOR(Name, ...) \
  static constexpr FrameworkEventAccessor<__VA_ARGS__> Name{&FrameworkEvents::Name, #Name};
  KESTRO_FRAMEWORK_EVENTS(KESTRO_DETAIL_EVENT_ACCESSOR)
#undef KESTRO_DETAIL_EVENT_ACCESSOR

  // The name-to-event dictionary of the running runtime; nullptr for an unknown name.
  static IEvent* Find(std::string_view name);

  // PreReset, then Reset, then PostReset, each to all its subscribers before the next begins.
  static void RequestReset();

  // Makes the "events" object with this component (once, at start-up from the first scene).
  static Events& CreateSceneObject(Engine::World& world);

  // Native plug-in answers, delivered by World::SendMessage("events", handler, text).
  void OnPrivacy(const std::string& parameters);
  void OnPromotion(const std::string& parameters);
  void OnPromptResponse(const std::string& response);
  void OnShare(const std::string& parameter);
};

}  // namespace Kestro
