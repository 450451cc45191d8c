#pragma once
// A multicast action with a payload: handlers are appended, removal takes out the last equal
// handler, and a call runs the handlers present when it began (changes made by a handler take
// effect at the next call). Lists are shared and replaced on change, so a call copies nothing.
#include <memory>
#include <vector>

#include "framework/core/Subscriber.h"

namespace Kestro::Entities {

template <class... Ts>
class StateNotification {
 public:
  using Handler = Subscriber<Ts...>;

  void Add(const Handler& handler) {
    auto next = list_ ? std::make_shared<std::vector<Handler>>(*list_) : std::make_shared<std::vector<Handler>>();
    next->push_back(handler);
    list_ = std::move(next);
  }
  void Remove(const Handler& handler) {
    if (!list_) return;
    for (std::size_t i = list_->size(); i-- > 0;) {
      if (!((*list_)[i] == handler)) continue;
      auto next = std::make_shared<std::vector<Handler>>(*list_);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      list_ = std::move(next);
      return;
    }
  }
  void Invoke(const Ts&... args) const {
    if (!list_) return;
    const auto snapshot = list_;  // keeps the list alive while handlers change this notification
    for (const Handler& handler : *snapshot) handler(args...);
  }
  void operator()(const Ts&... args) const { Invoke(args...); }
  StateNotification& operator+=(const Handler& handler) {
    Add(handler);
    return *this;
  }
  StateNotification& operator-=(const Handler& handler) {
    Remove(handler);
    return *this;
  }
  std::size_t size() const { return list_ ? list_->size() : 0; }

 private:
  std::shared_ptr<const std::vector<Handler>> list_;
};

}  // namespace Kestro::Entities
