#pragma once
// A multicast event with no payload or a payload of one, two or three values. Subscribers are
// called in the order they were added. The walk position (invokePointer, invokeCount) belongs to
// the event, so removals made by a subscriber during a raise take effect at once, and a subscriber
// that raises the same event again ends the outer walk when the inner one returns.
#include <array>
#include <span>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fwd.h"
#include "engine/core/Value.h"
#include "framework/core/IEvent.h"
#include "framework/core/Subscriber.h"
#include "framework/core/TraceValue.h"

namespace Kestro {

// What all arities share: the name, the walk position and the trace hook.
class EventBase : public IEvent {
 public:
  explicit EventBase(std::string eventName) : name(std::move(eventName)) {}
  EventBase(const EventBase&) = delete;

  const std::string& GetName() const override { return name; }
  // Registry events record every raise in this world's trace.
  void SetTraceWorld(Engine::World* world) { traceWorld_ = world; }

  std::string name;
  std::int32_t invokePointer = 0;
  std::int32_t invokeCount = 0;

 protected:
  bool Tracing() const;
  void Record(std::span<const Engine::Value> args) const;
  [[noreturn]] static void ThrowReplaced();
  [[noreturn]] static void ThrowNoArguments();

  // Steps 2-4 of the walk adjustment when the subscriber at `index` goes away.
  void AdjustWalkForRemoval(std::int32_t index) {
    // Only a subscriber inside the running walk shortens it; one appended during the walk
    // (beyond invokeCount) would otherwise make the walk skip a subscriber that is still there.
    if (index < invokeCount) --invokeCount;
    if (invokePointer >= index) --invokePointer;
  }

 private:
  Engine::World* traceWorld_ = nullptr;
};

template <class... Ts>
class Event : public EventBase {
  static_assert(sizeof...(Ts) <= 3, "events carry at most three payload values");

 public:
  using SubscriberType = Subscriber<Ts...>;

  explicit Event(std::string eventName) : EventBase(std::move(eventName)) {}

  // `e = e + subscriber` stores the event back into itself; an event is never replaced by another.
  Event& operator=(const Event& other) {
    if (this != &other) ThrowReplaced();
    return *this;
  }

  Event& operator+(const SubscriberType& subscriber) {
    DoubleSubscriptionCheck(subscriber);
    subscribers.push_back(subscriber);
    return *this;
  }
  Event& operator-(const SubscriberType& subscriber) {
    Remove(subscriber);
    return *this;
  }
  Event& operator+=(const SubscriberType& subscriber) { return *this + subscriber; }
  Event& operator-=(const SubscriberType& subscriber) { return *this - subscriber; }

  virtual void Call(const Ts&... args) {
    SaveLogs(args...);
    PrintLogs(args...);
    invokePointer = 0;
    invokeCount = static_cast<std::int32_t>(subscribers.size());
    if (invokeCount <= 0) return;
    do {
      // A copy: the subscriber may remove itself (and its shared callable) while it runs.
      const SubscriberType subscriber = subscribers[static_cast<std::size_t>(invokePointer)];
      subscriber(args...);
      ++invokePointer;
    } while (invokePointer < invokeCount);
  }
  void operator()(const Ts&... args) { Call(args...); }

  virtual void PrintLogs(const Ts&... /*args*/) {}
  virtual void SaveLogs(const Ts&... args) {
    if (!Tracing()) return;
    if constexpr (sizeof...(Ts) == 0) {
      Record({});
    } else {
      const std::array<Engine::Value, sizeof...(Ts)> values{ToTraceValue(args)...};
      Record(values);
    }
  }
  virtual void DoubleSubscriptionCheck(const SubscriberType& /*subscriber*/) {}

  Handle Subscribe(std::function<void()> action) override {
    SubscriberType subscriber([action = std::move(action)](const Ts&...) { action(); });
    subscribers.push_back(subscriber);
    return Handle(subscriber);
  }
  void Subscribe(std::function<void(const Arguments&)> action) override {
    if constexpr (sizeof...(Ts) == 0) {
      (void)action;
      ThrowNoArguments();
    } else {
      subscribers.push_back(SubscriberType([action = std::move(action)](const Ts&... args) {
        action(Arguments{std::any(args)...});
      }));
    }
  }
  void Unsubscribe(const Handle& handle) override {
    if (const auto* subscriber = std::any_cast<SubscriberType>(&handle)) Remove(*subscriber);
  }

  std::vector<SubscriberType> subscribers;

 private:
  void Remove(const SubscriberType& subscriber) {
    for (std::size_t i = 0; i < subscribers.size(); ++i) {
      if (!(subscribers[i] == subscriber)) continue;
      AdjustWalkForRemoval(static_cast<std::int32_t>(i));
      subscribers.erase(subscribers.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
};

}  // namespace Kestro
