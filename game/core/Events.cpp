/*
 * Hands each entry of the game's event list to the registry, and finds the list again through the
 * current runtime whenever an accessor asks for it.
 */
#include "game/core/Events.h"

#include "framework/core/EventRegistry.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Runtime.h"

namespace Kestro::Application {

KESTRO_TYPE(Events, "Kestro.Application.Events", Kestro::Events)

void Events::Reflect(Engine::TypeBuilder<Events>& /*t*/) {}

void GameEvents::Declare(EventRegistry& registry) {
// Name is used twice: #Name passes the entry's name as text, plain Name the member pointer.
#define KESTRO_DETAIL_GAME_DECLARE(Name, ...) registry.Declare(DeclaringClass(), #Name, Name);
  KESTRO_GAME_EVENTS(KESTRO_DETAIL_GAME_DECLARE)
#undef KESTRO_DETAIL_GAME_DECLARE
}

GameEvents& CurrentGameEvents() {
  auto* list = Runtime::Current().events().List<GameEvents>();
  if (!list) throw Exceptions::Exception("This registry declares no game events");
  return *list;
}

}  // namespace Kestro::Application

// Registered after the framework's list, so the game's events follow the framework's.
KESTRO_EVENT_LIST(Kestro::Application::GameEvents)

namespace {
#define KESTRO_DETAIL_GAME_COUNT(Name, ...) +1
// Each entry expands to +1, so three entries would give 0 +1 +1 +1.
static_assert(0 KESTRO_GAME_EVENTS(KESTRO_DETAIL_GAME_COUNT) == Kestro::Application::GameEvents::count,
              "the game declares 144 events");
#undef KESTRO_DETAIL_GAME_COUNT
}  // namespace
