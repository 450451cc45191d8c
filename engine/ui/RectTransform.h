#pragma once
// A layout rectangle: a transform whose position follows anchors in the parent's rectangle.
//   size          = (anchorMax - anchorMin) * parentSize + sizeDelta
//   localPosition = parentRectMin + lerp(anchorMin, anchorMax, pivot) * parentSize + anchoredPosition
// The anchored position is the truth; the local position is kept in step whenever a layout field,
// the parent's rectangle or the local position itself changes (writing the local position, e.g. by
// a tween or SetPosition, moves the anchored position). Create one with
//   world.CreateObject(std::make_unique<Engine::UI::RectTransform>(), name, parent)
// A rectangle under a transform that is not a layout rectangle has a parent size of zero.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"

namespace Engine::UI {

// A rectangle in some local space: position of its lower-left corner and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Transform {
  KESTRO_REFLECTED(RectTransform)

 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  const glm::vec2& anchorMin() const { return anchorMin_; }
  const glm::vec2& anchorMax() const { return anchorMax_; }
  const glm::vec2& pivot() const { return pivot_; }
  const glm::vec2& anchoredPosition() const { return anchoredPosition_; }
  glm::vec3 anchoredPosition3D() const { return {anchoredPosition_, localPosition().z}; }
  const glm::vec2& sizeDelta() const { return sizeDelta_; }
  glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
  glm::vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

  void SetAnchorMin(const glm::vec2& v);
  void SetAnchorMax(const glm::vec2& v);
  void SetAnchors(const glm::vec2& min, const glm::vec2& max);
  void SetPivot(const glm::vec2& v);
  void SetAnchoredPosition(const glm::vec2& v);
  void SetAnchoredPosition3D(const glm::vec3& v);
  void SetSizeDelta(const glm::vec2& v);
  void SetOffsetMin(const glm::vec2& v);  // moves the lower-left edges, keeps the upper-right ones
  void SetOffsetMax(const glm::vec2& v);
  // Makes the rectangle this big along the axis without touching the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local space (its origin is the pivot).
  Rect rect() const;
  glm::vec2 size() const { return rect().size(); }
  // Corners in world space: lower-left, upper-left, upper-right, lower-right.
  std::array<glm::vec3, 4> GetWorldCorners() const;
  // Whether a world point (z ignored) lies inside the rectangle, through rotation and scale.
  bool ContainsWorldPoint(glm::vec2 point) const;

  // The parent's rectangle in the parent's local space (empty when the parent is not a layout
  // rectangle).
  Rect parentRect() const;
  // Puts the local position in step with the anchors, here and below (the canvas calls this
  // before it draws, so fields written directly by templates take effect).
  void RefreshLayout();

 protected:
  void OnLocalChanged() override;

 private:
  glm::vec2 AnchorReference() const;
  void Apply();  // this one and every layout rectangle below

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f};
  glm::vec3 lastApplied_{0.0f};
  const Transform* lastParent_ = nullptr;  // to tell a re-parenting from other changes
  bool applying_ = false;
};

}  // namespace Engine::UI
