/*
 * Replays the events queued since the last call into the state of one frame. Held keys, the
 * pressed pointer and its position carry over between calls, while the this-frame flags start
 * false each time.
 */
#include "engine/core/Input.h"

namespace Engine {

void Input::ApplyQueued() {
  frameEvents_.clear();
  pointerDownThisFrame_ = pointerUpThisFrame_ = false;
  for (int i = 0; i < 2; ++i) keysDown_[i] = keysUp_[i] = false;

  // frameEvents_ was just emptied, so the swap leaves queued_ empty for new events.
  frameEvents_.swap(queued_);
  for (const auto& e : frameEvents_) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        pointerPressed_ = true;
        pointerDownThisFrame_ = true;
        pointerPosition_ = e.position;
        break;
      case InputEvent::Type::PointerUp:
        pointerPressed_ = false;
        pointerUpThisFrame_ = true;
        pointerPosition_ = e.position;
        break;
      case InputEvent::Type::PointerMove: pointerPosition_ = e.position; break;
      case InputEvent::Type::KeyDown:
        // A repeated KeyDown while the key is held does not count as a new press.
        if (!keys_[Index(e.key)]) keysDown_[Index(e.key)] = true;
        keys_[Index(e.key)] = true;
        break;
      case InputEvent::Type::KeyUp:
        keys_[Index(e.key)] = false;
        keysUp_[Index(e.key)] = true;
        break;
      default: break;  // application events are handled by the world
    }
  }
}

}  // namespace Engine
