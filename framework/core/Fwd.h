#pragma once
// Forward declarations of the framework core.

namespace Kestro {
class Runtime;
class IEvent;
class EventRegistry;
class Events;
class Director;
class State;
class GlobalState;
class UIState;
class IStateMachine;
class StateMachineCore;
template <class T> class StateMachine;
class BaseGlobalStateMachine;
class StateMethodTable;
class IKeyValueStore;
struct ItemData;
template <class... Ts> class Subscriber;
template <class... Ts> class Event;
}  // namespace Kestro

namespace Kestro::Entities {
class Presentation;
}  // namespace Kestro::Entities
