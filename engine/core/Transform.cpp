/*
 * Keeps a tree of placements in which only local values are stored and world values are worked out
 * by walking the parent links. World setters convert into the parent's space and end in the local
 * setters, which finish in Touch; that stamps a version, runs the subclass hook and notifies
 * watchers. Watch counts are kept on the whole ancestor chain, so a change high in the tree knows
 * at once whether anything beneath it is watched. Reparenting moves those counts along with the
 * links.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/World.h"

namespace Engine {

KESTRO_TYPE(Transform, "Engine.Transform", Component)
void Transform::Reflect(TypeBuilder<Transform>& t) {
  t.field("localPosition", &Transform::localPosition_)
      .field("localRotation", &Transform::localRotation_)
      .field("localScale", &Transform::localScale_);
}

Transform::~Transform() = default;

namespace {
float NormaliseDegrees(float a) {
  float r = std::fmod(a, 360.0f);
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270.
  if (r < 0.0f) r += 360.0f;
  // Rounding leaves values a hair below 360 for angles that are really 0.
  if (r > 360.0f - 1e-4f || r < 1e-4f) r = 0.0f;
  return r;
}
}  // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&](int row, int col) { return m[col][row]; };  // glm is column-major
  // R = Ry * Rx * Rz: R(1,2) = -sin(x)
  const float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {  // gimbal lock: fold all yaw into y
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0.0f;
  }
  const glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  return {NormaliseDegrees(deg.x), NormaliseDegrees(deg.y), NormaliseDegrees(deg.z)};
}

void Transform::Touch() {
  // version() takes the largest stamp along the parent chain, so stamping this transform alone
  // also shows in its descendants, without visiting them.
  localVersion_ = world().NextTransformVersion();
  OnLocalChanged();
  if (watchedBelow_ > 0) world().NoticeTransformChange(*this);
}

void Transform::Watch() {
  ++watchers_;
  AddWatchedBelow(1);
}

void Transform::Unwatch() {
  // A surplus call is ignored, which keeps the unsigned counts here and in the ancestors from
  // wrapping below zero.
  if (watchers_ == 0) return;
  --watchers_;
  AddWatchedBelow(-1);
}

void Transform::AddWatchedBelow(std::int64_t delta) {
  for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ = static_cast<std::uint32_t>(t->watchedBelow_ + delta);
}

void Transform::SetLocalPosition(const glm::vec3& p) { localPosition_ = p; Touch(); }
void Transform::SetLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); Touch(); }
void Transform::SetLocalScale(const glm::vec3& s) { localScale_ = s; Touch(); }
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(EulerToQuat(d)); }

glm::mat4 Transform::localMatrix() const {
  // Built as translation * rotation * scale, so a point is scaled first, then turned, then moved.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 m = localMatrix();
  // Each ancestor multiplies from the left, giving root * ... * parent * local.
  for (const Transform* t = parent_; t; t = t->parent_) m = t->localMatrix() * m;
  return m;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& q) {
  // World rotation is parent * local, so the parent's inverse on the left leaves the local part.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Directions are only rotated: position and scale have no effect and the length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  if (worldSpace) SetPosition(position() + delta);
  else SetLocalPosition(localPosition_ + localRotation_ * delta);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  const glm::quat r = EulerToQuat(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the transform's own
  // axes.
  if (worldSpace) SetRotation(r * rotation());
  else SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  // A target at the current position gives no direction, and normalising a zero vector would yield
  // NaN, so the rotation is left alone.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf also accepts the transform itself, so this one test rejects both self-parenting and
  // cycles, which would make every walk up the parents endless.
  if (parent && parent->IsChildOf(this))
    throw std::invalid_argument("Cannot parent a transform to itself or to one of its children");
  // These are computed through parent_, so they must be read before the link changes.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();

  // The watches below move from the old ancestors to the new ones.
  const std::int64_t watches = watchedBelow_;
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Starts at the old parent, because this transform's own count travels with it.
    parent_->AddWatchedBelow(-watches);
  }
  parent_ = parent;
  ++world().hierarchyVersion_;
  if (parent_) {
    parent_->children_.push_back(this);
    parent_->AddWatchedBelow(watches);
  }

  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(worldPos);
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
      const glm::vec3 ps = parent_->lossyScale();
      // Divides per axis: world scale 2 under a parent scale of 4 gives local 0.5. A parent axis
      // of 0 gives 0 rather than a division by zero.
      localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                              ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  // Needed even when the local values were kept, since the new ancestors change the world
  // placement.
  Touch();
  world().RefreshTree(object());
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // Clamped after the removal, so the index counts the remaining siblings. With three children,
  // index 3 becomes 2, which inserts at the end; SetAsLastSibling relies on this.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  Touch();
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Takes one name per step and follows the first child that matches and is not destroyed, without
// backtracking into a later sibling of the same name. An empty path returns this transform, and a
// trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_)
      if (c->object().name() == part && !c->object().IsDestroyed()) { next = c; break; }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace Engine
