#pragma once
// The pointer events the event system delivers, and the handler interfaces components derive from
// (alongside Behaviour) to receive them:
//   class Button : public Engine::Behaviour, public IPointerDownHandler, public IPointerClickHandler
// The event system calls the nearest handler of each kind on the hit object or its parents.
#include <glm/glm.hpp>

#include "engine/core/Fwd.h"

namespace Engine::UI {

struct PointerEventData {
  glm::vec2 position{0.0f};       // canvas units, origin lower-left
  glm::vec2 delta{0.0f};          // since the previous pointer event
  glm::vec2 pressPosition{0.0f};
  Object* pointerEnter = nullptr;     // the object under the pointer (the hit graphic's object)
  Object* pointerPress = nullptr;     // the object whose handler received the press
  Object* rawPointerPress = nullptr;  // the object hit by the press
  Object* pointerDrag = nullptr;      // the object that handles dragging for this press
  bool pressed = false;
  bool dragging = false;
  bool eligibleForClick = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace Engine::UI
