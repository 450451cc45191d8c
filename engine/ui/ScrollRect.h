#pragma once
// A scroll view: drag anywhere on it and the content follows the finger along the allowed axes.
// Past the edges the content either moves freely, stops (clamped) or stretches with resistance
// and springs back over `elasticity` seconds (elastic). With inertia the content keeps gliding
// after release and slows by decelerationRate per second. Runs on unscaled time.
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                   public IPointerDownHandler {
  KESTRO_REFLECTED(ScrollRect)

 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // the scroll view's own rectangle when null
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;

  std::function<void()> onBeginDrag;
  std::function<void()> onEndDrag;
  std::function<void(glm::vec2)> onValueChanged;  // normalised position

  bool dragging() const { return dragging_; }
  glm::vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  // 0 at the left/bottom end, 1 at the right/top end of the scrollable range.
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 value);

  void OnPointerDown(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void LateUpdate() override;

 private:
  RectTransform* View() const;
  // Content and view bounds in the view's local space.
  void Bounds(glm::vec2& contentMin, glm::vec2& contentMax, glm::vec2& viewMin, glm::vec2& viewMax) const;
  // How far the content must move to be back inside the view (0 when it is).
  glm::vec2 Offset(glm::vec2 delta) const;
  glm::vec2 LocalPointer(glm::vec2 canvasPoint) const;
  void SetContentPosition(glm::vec2 position);

  bool dragging_ = false;
  glm::vec2 pointerStart_{0.0f};
  glm::vec2 contentStart_{0.0f};
  glm::vec2 previousPosition_{0.0f};
  glm::vec2 velocity_{0.0f};
};

}  // namespace Engine::UI

KESTRO_DECLARE_ENUM(Engine::UI::MovementType)
