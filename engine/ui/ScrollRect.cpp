/*
 * Scrolls content inside a view by moving the content's anchored position. A press stops any
 * motion, a drag places the content relative to where it began, and after release LateUpdate
 * coasts or springs it back. Bounds measures content and view in the view's local space, and
 * Offset turns that into the correction needed to close a gap at an edge. Drags, coasting and
 * SetNormalizedPosition all move the content through SetContentPosition, which respects the axis
 * switches and reports changes.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

KESTRO_ENUM(Engine::UI::MovementType, "Engine.UI.MovementType", {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}})

namespace Engine::UI {

KESTRO_TYPE(ScrollRect, "Engine.UI.ScrollRect", Behaviour)
void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
  t.field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("movementType", &ScrollRect::movementType)
      .field("elasticity", &ScrollRect::elasticity)
      .field("inertia", &ScrollRect::inertia)
      .field("decelerationRate", &ScrollRect::decelerationRate);
}

namespace {

// Resistance past the edge: the further out, the less the content follows.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // The result approaches viewSize but never passes it: in a view of 100, a stretch of 100 gives
  // about 35.5. The sign follows the stretch.
  return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// Critically damped approach (a spring that settles in about smoothTime).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * e;
  float result = target + (change + temp) * e;
  // True when the step reached or crossed the target, so it stops there and does not oscillate.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    speed = 0.0f;
  }
  return result;
}

}  // namespace

RectTransform* ScrollRect::View() const {
  // One of the two must be a layout rectangle, because callers dereference the result.
  return viewport ? viewport : dynamic_cast<RectTransform*>(&transform());
}

void ScrollRect::Bounds(glm::vec2& cMin, glm::vec2& cMax, glm::vec2& vMin, glm::vec2& vMax) const {
  RectTransform* view = View();
  const Rect v = view->rect();
  vMin = v.min();
  vMax = v.max();
  // Going through world space takes the content's rotation and scale into account; the result is
  // the axis-aligned box around its four corners.
  const auto corners = content->GetWorldCorners();
  cMin = glm::vec2(INFINITY);
  cMax = glm::vec2(-INFINITY);
  for (const auto& c : corners) {
    const glm::vec2 p(view->InverseTransformPoint(c));
    cMin = glm::min(cMin, p);
    cMax = glm::max(cMax, p);
  }
  // Content smaller than the view rests where its pivot puts it.
  const glm::vec2 excess = (vMax - vMin) - (cMax - cMin);
  for (int i = 0; i < 2; ++i)
    if (excess[i] > 0) {
      // Pads the box to the view's size, so small content has one resting place. Content 60 high
      // in a view of 100 with pivot 1 gets all 40 added below, and rests with its top at the
      // view's top.
      cMin[i] -= excess[i] * content->pivot()[i];
      cMax[i] += excess[i] * (1.0f - content->pivot()[i]);
    }
}

// Returns the shift that would bring the content back to the edges after a move by delta, or zero
// on an axis that needs none or is switched off.
glm::vec2 ScrollRect::Offset(glm::vec2 delta) const {
  glm::vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted || !content) return offset;
  glm::vec2 cMin, cMax, vMin, vMax;
  Bounds(cMin, cMax, vMin, vMax);
  cMin += delta;
  cMax += delta;
  for (int i = 0; i < 2; ++i) {
    if ((i == 0 && !horizontal) || (i == 1 && !vertical)) continue;
    // A content edge at 10 with the view's edge at 0 leaves a gap of 10, so the offset is -10.
    if (cMin[i] > vMin[i]) offset[i] = vMin[i] - cMin[i];
    else if (cMax[i] < vMax[i]) offset[i] = vMax[i] - cMax[i];
  }
  return offset;
}

glm::vec2 ScrollRect::LocalPointer(glm::vec2 canvasPoint) const {
  return glm::vec2(View()->InverseTransformPoint({canvasPoint, 0.0f}));
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
  glm::vec2 p = content->anchoredPosition();
  if (horizontal) p.x = position.x;
  if (vertical) p.y = position.y;
  // The callback runs only on a real change and after the write, so normalizedPosition() already
  // reflects the move.
  if (p != content->anchoredPosition()) {
    content->SetAnchoredPosition(p);
    if (onValueChanged) onValueChanged(normalizedPosition());
  }
}

void ScrollRect::OnPointerDown(PointerEventData&) { velocity_ = glm::vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!content) return;
  dragging_ = true;
  velocity_ = glm::vec2(0.0f);
  // Measured from the press and not from the current pointer, so movement made before the drag was
  // recognised is included.
  pointerStart_ = LocalPointer(data.pressPosition);
  contentStart_ = content->anchoredPosition();
  previousPosition_ = contentStart_;
  if (onBeginDrag) onBeginDrag();
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || !content) return;
  // Working from the drag's start, not from the last step, keeps clamping and resistance from
  // building up as an error between pointer and content.
  glm::vec2 position = contentStart_ + (LocalPointer(data.position) - pointerStart_);
  // Bounds sees the content where it is now, so the move is passed relative to the current
  // position.
  const glm::vec2 offset = Offset(position - content->anchoredPosition());
  if (movementType == MovementType::Clamped) {
    position += offset;
  } else if (movementType == MovementType::Elastic) {
    const glm::vec2 viewSize = View()->rect().size();
    // Adding the offset lands on the edge, and subtracting the resistance lets part of the stretch
    // through. In a view of 100, dragging 50 too far shows about 21.6.
    for (int i = 0; i < 2; ++i)
      if (offset[i] != 0.0f) position[i] = position[i] + offset[i] - RubberDelta(offset[i], viewSize[i]);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  // A drag that began without content never set the flag, so its end is not reported.
  if (!dragging_) return;
  dragging_ = false;
  if (onEndDrag) onEndDrag();
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  const float dt = world().time().unscaledDeltaTime;
  // The velocity estimate below divides by dt.
  if (dt <= 0.0f) return;
  const glm::vec2 position = content->anchoredPosition();
  if (dragging_) {
    // Blends in the newest speed to smooth out jitter: a frame of 0.02 s counts for 0.2. The cap
    // at 1 stops a long frame from overshooting the measured speed.
    if (inertia) velocity_ = glm::mix(velocity_, (position - previousPosition_) / dt, std::min(1.0f, dt * 10.0f));
    previousPosition_ = position;
    return;
  }
  const glm::vec2 offset = Offset(glm::vec2(0.0f));
  glm::vec2 next = position;
  for (int i = 0; i < 2; ++i) {
    if (movementType == MovementType::Elastic && offset[i] != 0.0f) {
      float speed = velocity_[i];
      // The spring starts from the current velocity, so a fling past the edge flows into the
      // return. This runs even with inertia off.
      next[i] = SmoothDamp(position[i], position[i] + offset[i], speed, elasticity, dt);
      velocity_[i] = std::abs(speed) < 1.0f ? 0.0f : speed;
    } else if (inertia) {
      // decelerationRate is the share of speed left after one second, whatever the frame rate:
      // 0.25 leaves half after 0.5 s.
      velocity_[i] *= std::pow(decelerationRate, dt);
      if (std::abs(velocity_[i]) < 1.0f) velocity_[i] = 0.0f;
      next[i] += velocity_[i] * dt;
    } else {
      velocity_[i] = 0.0f;
    }
  }
  // Coasting may have carried the content past an edge; this puts it back on the edge.
  if (movementType == MovementType::Clamped) next += Offset(next - position);
  SetContentPosition(next);
  // Read back because a switched-off axis keeps its old position.
  previousPosition_ = content->anchoredPosition();
}

glm::vec2 ScrollRect::normalizedPosition() const {
  if (!content) return glm::vec2(0.0f);
  glm::vec2 cMin, cMax, vMin, vMax;
  Bounds(cMin, cMax, vMin, vMax);
  glm::vec2 out(0.0f);
  for (int i = 0; i < 2; ++i) {
    // The range is the length that doesn't fit. Content of 300 in a view of 100 has 200; with its
    // lower edge 50 below the view's, the result is 0.25. Content that fits reports 0.
    const float range = (cMax[i] - cMin[i]) - (vMax[i] - vMin[i]);
    out[i] = range > 0.0f ? std::clamp((vMin[i] - cMin[i]) / range, 0.0f, 1.0f) : 0.0f;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
  if (!content) return;
  glm::vec2 cMin, cMax, vMin, vMax;
  Bounds(cMin, cMax, vMin, vMax);
  glm::vec2 position = content->anchoredPosition();
  for (int i = 0; i < 2; ++i) {
    const float range = (cMax[i] - cMin[i]) - (vMax[i] - vMin[i]);
    if (range <= 0.0f) continue;
    // Inverts normalizedPosition(): 0.25 of a range of 200 puts the content's lower edge 50 below
    // the view's. The value is not clamped, so one outside 0 to 1 goes past the end.
    const float wantedMin = vMin[i] - value[i] * range;
    position[i] += wantedMin - cMin[i];
  }
  SetContentPosition(position);
  // Drops leftover speed so the content doesn't coast away from the position just set.
  velocity_ = glm::vec2(0.0f);
}

}  // namespace Engine::UI
