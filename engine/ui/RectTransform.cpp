/*
 * Computes anchored rectangles and keeps each one's local position in step with its anchors, in
 * both directions. Sizes are not cached: rect() works them out from the parent's rectangle on each
 * call. Setters write their fields and then call Apply, which places this rectangle and its child
 * rectangles. A local position written from elsewhere reaches OnLocalChanged, which derives the
 * anchored position back from it; applying_ and lastApplied_ tell the two directions apart.
 */
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

KESTRO_TYPE(RectTransform, "Engine.UI.RectTransform", Transform)
void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin_)
      .field("anchorMax", &RectTransform::anchorMax_)
      .field("pivot", &RectTransform::pivot_)
      .field("anchoredPosition", &RectTransform::anchoredPosition_)
      .field("sizeDelta", &RectTransform::sizeDelta_);
}

Rect RectTransform::parentRect() const {
  // A null parent fails the cast as well, so a root also gets a parent size of zero.
  if (const auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
  return {};
}

Rect RectTransform::rect() const {
  const Rect parentArea = parentRect();
  // In a parent 400 wide, anchors 0.25 and 0.75 with a sizeDelta of 20 give 0.5 * 400 + 20 = 220.
  const glm::vec2 size = (anchorMax_ - anchorMin_) * parentArea.size() + sizeDelta_;
  const glm::vec2 origin = -pivot_ * size;
  return {origin.x, origin.y, size.x, size.y};
}

// The local position that an anchored position of zero stands for. With a parent spanning -200 to
// 200, anchors 0.25 and 0.75 and pivot 0, it is -200 + 0.25 * 400 = -100.
glm::vec2 RectTransform::AnchorReference() const {
  const Rect p = parentRect();
  return p.min() + (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_) * p.size();
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.y + r.height, 0}),
          TransformPoint({r.x + r.width, r.y + r.height, 0}), TransformPoint({r.x + r.width, r.y, 0})};
}

bool RectTransform::ContainsWorldPoint(glm::vec2 point) const {
  // The UI is flat on z = 0 in canvas space: project the point onto the rectangle's plane.
  const glm::mat4 toLocal = worldToLocalMatrix();
  const glm::vec4 local = toLocal * glm::vec4(point, 0.0f, 1.0f);
  return rect().Contains({local.x, local.y});
}

void RectTransform::OnLocalChanged() {
  // Apply's own write must not be taken for an outside move.
  if (applying_) return;
  const bool reparented = parent() != lastParent_;
  lastParent_ = parent();
  // Only a real move of the local position moves the anchored position; rotation, scale and
  // sibling changes also land here. A new parent that kept the local values keeps the anchored
  // position and puts the rectangle where its anchors say.
  if (localPosition() == lastApplied_) {
    if (reparented) Apply();
    return;
  }
  anchoredPosition_ = glm::vec2(localPosition()) - AnchorReference();
  lastApplied_ = localPosition();
  for (Transform* child : children())
    if (auto* r = dynamic_cast<RectTransform*>(child)) r->Apply();
}

void RectTransform::Apply() {
  const glm::vec3 target(AnchorReference() + anchoredPosition_, localPosition().z);
  // An unchanged position is not written again, but the children are still visited because this
  // rectangle's size may have changed.
  if (target != localPosition()) {
    applying_ = true;
    SetLocalPosition(target);
    applying_ = false;
  }
  lastApplied_ = target;
  for (Transform* child : children())
    if (auto* r = dynamic_cast<RectTransform*>(child)) r->Apply();
}

void RectTransform::RefreshLayout() { Apply(); }

void RectTransform::SetAnchorMin(const glm::vec2& v) { anchorMin_ = v; Apply(); }
void RectTransform::SetAnchorMax(const glm::vec2& v) { anchorMax_ = v; Apply(); }
void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Apply();
}
void RectTransform::SetPivot(const glm::vec2& v) { pivot_ = v; Apply(); }
void RectTransform::SetAnchoredPosition(const glm::vec2& v) { anchoredPosition_ = v; Apply(); }
void RectTransform::SetAnchoredPosition3D(const glm::vec3& v) {
  anchoredPosition_ = glm::vec2(v);
  applying_ = true;
  // z goes in first, since Apply keeps whatever z the local position holds.
  SetLocalPosition({glm::vec2(localPosition()), v.z});
  applying_ = false;
  Apply();
}
void RectTransform::SetSizeDelta(const glm::vec2& v) { sizeDelta_ = v; Apply(); }

void RectTransform::SetOffsetMin(const glm::vec2& v) {
  // With pivot 0.5, raising the lower edge by 10 takes 10 off sizeDelta and moves the anchored
  // position by 5, which leaves offsetMax unchanged.
  const glm::vec2 delta = v - offsetMin();
  sizeDelta_ -= delta;
  anchoredPosition_ += delta * (glm::vec2(1.0f) - pivot_);
  Apply();
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
  const glm::vec2 delta = v - offsetMax();
  sizeDelta_ += delta;
  anchoredPosition_ += delta * pivot_;
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  // Solves rect()'s size formula for sizeDelta: a size of 300 in a parent of 400 with anchors 0
  // and 1 needs -100.
  sizeDelta_[i] = size - parentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
  Apply();
}

}  // namespace Engine::UI
