#pragma once
// The store's swipe: the scroll view on the same object moves the pages with the finger; this node
// tells the store screen when a drag begins and ends, so it can stop the page tween and snap.
// The scroll view moves its first child, the holder of the pages.
#include <functional>

#include "framework/scene/Node.h"

namespace Kestro::Entities {

class StoreScroll : public Node {
  KESTRO_REFLECTED(StoreScroll)

 public:
  std::function<void()> OnDragBegan;
  std::function<void()> OnDragEnded;

  void Awake() override;
};

}  // namespace Kestro::Entities
