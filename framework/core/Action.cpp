/*
 * Changes a multicast handler list by building a new vector and swapping the pointer, so a call
 * already walking the old vector is undisturbed. A null list stands for no handlers.
 */
#include "framework/core/Action.h"

namespace Kestro {

void Action::Add(const Handler& handler) {
  auto next = list_ ? std::make_shared<std::vector<Handler>>(*list_) : std::make_shared<std::vector<Handler>>();
  next->push_back(handler);
  list_ = std::move(next);
}

void Action::Remove(const Handler& handler) {
  if (!list_) return;
  // Walks from the back, so removing A from A, B, A leaves A, B; an unknown handler changes
  // nothing.
  for (std::size_t i = list_->size(); i-- > 0;) {
    if (!((*list_)[i] == handler)) continue;
    auto next = std::make_shared<std::vector<Handler>>(*list_);
    next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
    list_ = next->empty() ? nullptr : std::shared_ptr<const std::vector<Handler>>(std::move(next));
    return;
  }
}

void Action::Invoke() const {
  if (!list_) return;
  const auto snapshot = list_;  // keeps the list alive while handlers change this action
  for (const Handler& handler : *snapshot) handler();
}

}  // namespace Kestro
