#pragma once
// Turns the framework's level, stage and item events into calls of multicast slots that the
// analytics adapters append to. Forwarders exist from boot on (the class initialiser); with no
// adapter loaded every event is dropped.
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/core/ItemData.h"

namespace Kestro::Services {

// Handlers called in the order they were appended.
template <class... Args>
class MulticastSlot {
 public:
  using Handler = std::function<void(Args...)>;
  MulticastSlot& operator+=(Handler handler) {
    handlers_.push_back(std::move(handler));
    return *this;
  }
  void operator()(Args... args) const {
    for (const auto& handler : handlers_) handler(args...);
  }
  bool empty() const { return handlers_.empty(); }
  std::size_t size() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
};

class Analytics {
 public:
  static constexpr const char* bootKey = "Kestro.Services.Analytics";

  struct Slots {
    MulticastSlot<std::int32_t> levelStarted;
    MulticastSlot<std::int32_t> levelFinished;
    MulticastSlot<std::int32_t, std::int32_t> levelSucceed;  // level, score
    MulticastSlot<std::int32_t, std::int32_t> levelFailed;   // level, score
    MulticastSlot<std::int32_t, std::int32_t> stageStarted;  // level, stage
    MulticastSlot<std::int32_t, std::int32_t> stageFinished;
    MulticastSlot<std::int32_t, std::int32_t> stageSucceed;
    MulticastSlot<std::int32_t, std::int32_t> stageFailed;
    MulticastSlot<const ItemData&> itemUnlocked;
    MulticastSlot<const ItemData&> itemRejected;
  };
  static Slots& slots();

  // Class initialiser: one forwarder per event.
  static void Initialize();
};

}  // namespace Kestro::Services
