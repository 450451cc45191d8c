#pragma once
// Placement of an object: local position, rotation and scale relative to the parent; world values
// through the parent chain. Euler angles are in degrees, applied z, then x, then y; read back, each
// angle lies in [0, 360) and x was in [-90, 90] before that normalisation.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace Engine {

class Transform : public Component {
  KESTRO_REFLECTED(Transform)

 public:
  Transform() = default;
  ~Transform() override;

  // ---- local ---------------------------------------------------------------------------
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // ---- world ---------------------------------------------------------------------------
  // Inline: physics, rendering and game code ask them of many transforms every frame, most of
  // them roots or a level or two down.
  glm::vec3 position() const {
    glm::vec3 p = localPosition_;
    for (const Transform* t = parent_; t; t = t->parent_) p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
    return p;
  }
  glm::quat rotation() const {
    glm::quat q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
  }
  glm::vec3 lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
  }
  glm::vec3 eulerAngles() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetEulerAngles(const glm::vec3& degrees);
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::mat4 localMatrix() const;

  glm::vec3 forward() const;  // +z
  glm::vec3 right() const;    // +x
  glm::vec3 up() const;       // +y
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
  void Translate(const glm::vec3& delta, bool worldSpace = false);
  void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

  // ---- hierarchy -----------------------------------------------------------------------
  Transform* parent() const { return parent_; }
  // Keeps the world placement by default; otherwise keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A child by path of names ("mesh/body"), searching active and inactive children.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;  // true for itself too
  Transform* root();

  // Bumped by every change here or in an ancestor; lets caches (physics, rendering) skip work.
  // Inline: the physics step asks it of every moving collider.
  std::uint64_t version() const {
    std::uint64_t v = localVersion_;
    for (const Transform* t = parent_; t; t = t->parent_) v = v < t->localVersion_ ? t->localVersion_ : v;
    return v;
  }

  // ---- change notices --------------------------------------------------------------------
  // A subsystem that keeps a copy of where something is (the physics world's resting colliders)
  // watches its transform instead of asking version() every step: a change to a watched transform,
  // or to any of its ancestors, reaches every subsystem's OnWatchedTransformChanged at once. Each
  // Watch() wants one Unwatch().
  void Watch();
  void Unwatch();
  bool watched() const { return watchers_ > 0; }

  static glm::quat EulerToQuat(const glm::vec3& degrees);
  static glm::vec3 QuatToEuler(const glm::quat& q);

 protected:
  // Layout rectangles override to keep their own fields in step.
  virtual void OnLocalChanged() {}

 private:
  friend class World;
  void Touch();
  // Adds to the count of watches below each transform from this one up to the root.
  void AddWatchedBelow(std::int64_t delta);

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t localVersion_ = 0;
  std::uint32_t watchers_ = 0;      // watches on this transform
  std::uint32_t watchedBelow_ = 0;  // watches on this transform and every one below it
};

}  // namespace Engine
