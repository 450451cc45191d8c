#pragma once
// A multicast action: handlers called in the order added. Removing takes out the last equal
// handler. A call runs the list as it was when the call began, so handlers added or removed during
// a call take effect at the next one. Lists are shared and replaced on change, so a call copies
// nothing.
#include <memory>
#include <vector>

#include "framework/core/Subscriber.h"

namespace Kestro {

class Action {
 public:
  using Handler = Subscriber<>;

  void Add(const Handler& handler);
  void Remove(const Handler& handler);
  void Invoke() const;
  void operator()() const { Invoke(); }
  bool empty() const { return !list_ || list_->empty(); }
  std::size_t size() const { return list_ ? list_->size() : 0; }

  Action& operator+=(const Handler& handler) {
    Add(handler);
    return *this;
  }
  Action& operator-=(const Handler& handler) {
    Remove(handler);
    return *this;
  }

 private:
  std::shared_ptr<const std::vector<Handler>> list_;
};

}  // namespace Kestro
