#include "game/ui/screens/store/StoreScroll.h"

#include "engine/core/Transform.h"
#include "engine/ui/ScrollRect.h"

namespace Kestro::Entities {

KESTRO_TYPE(StoreScroll, "Kestro.Entities.StoreScroll", Node)

void StoreScroll::Reflect(Engine::TypeBuilder<StoreScroll>&) {}

void StoreScroll::Awake() {
  Node::Awake();
  if (auto* scroll = GetComponent<Engine::UI::ScrollRect>()) {
    // Templates reference components, and a layout rectangle is the object's transform, not one
    // of them: the pages' holder is the scroll view's first child.
    if (!scroll->content && transform().childCount() > 0)
      scroll->content = dynamic_cast<Engine::UI::RectTransform*>(transform().GetChild(0));
    scroll->onBeginDrag = [this] {
      if (OnDragBegan) OnDragBegan();
    };
    scroll->onEndDrag = [this] {
      if (OnDragEnded) OnDragEnded();
    };
  }
}

}  // namespace Kestro::Entities
