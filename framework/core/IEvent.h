#pragma once
// What every event offers to code that does not know its payload types.
#include <any>
#include <functional>
#include <string>
#include <vector>

namespace Kestro {

class IEvent {
 public:
  // A subscription made by Subscribe(action); Unsubscribe takes it back.
  using Handle = std::any;
  // The payload values, in parameter order, boxed.
  using Arguments = std::vector<std::any>;

  virtual ~IEvent() = default;
  virtual const std::string& GetName() const = 0;

  // Calls `action` on every raise, ignoring the payload.
  virtual Handle Subscribe(std::function<void()> action) = 0;
  // Calls `action` with the payload boxed into a fresh array on every raise. Cannot be taken back.
  virtual void Subscribe(std::function<void(const Arguments&)> action) = 0;
  // Removes the subscription when `handle` is a subscriber of exactly this event's kind.
  virtual void Unsubscribe(const Handle& handle) = 0;
};

}  // namespace Kestro
