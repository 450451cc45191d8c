/*
 * Turns collider fields into two descriptions: Key gives the scaled numbers a physics shape is
 * built from, and bounds gives a world-space box from the current transform. Setters and SetMesh
 * end in Changed, which counts the change and tells the physics world if the collider is
 * registered. Negative sizes and scales are made positive for the primitives' dimensions, while
 * centre offsets keep their sign. Primitives leave the key's revision at 0 because their numbers
 * say everything; a mesh needs its own counter there.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/BulletWorld.h"

namespace Engine::Physics {

KESTRO_TYPE(Collider, "Engine.Physics.Collider", Behaviour)
void Collider::Reflect(TypeBuilder<Collider>& t) { t.field("isTrigger", &Collider::isTrigger_); }

KESTRO_TYPE(BoxCollider, "Engine.Physics.BoxCollider", Collider)
void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  t.field("center", &BoxCollider::center_).field("size", &BoxCollider::size_);
}

KESTRO_TYPE(SphereCollider, "Engine.Physics.SphereCollider", Collider)
void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.field("center", &SphereCollider::center_).field("radius", &SphereCollider::radius_);
}

KESTRO_TYPE(CapsuleCollider, "Engine.Physics.CapsuleCollider", Collider)
void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.field("center", &CapsuleCollider::center_)
      .field("radius", &CapsuleCollider::radius_)
      .field("height", &CapsuleCollider::height_)
      .field("direction", &CapsuleCollider::direction_);
}

KESTRO_TYPE(MeshCollider, "Engine.Physics.MeshCollider", Collider)
void MeshCollider::Reflect(TypeBuilder<MeshCollider>&) {}

namespace {
float MaxAbs(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
}  // namespace

// ---- Collider ------------------------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const {
  // A registered collider answers from the body it was bound to. Otherwise the search climbs from
  // its own object to the root and takes the first Rigidbody not yet destroyed.
  if (body_) return boundRigidbody_;
  for (const Object* o = &object(); o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && !rb->IsDestroyed()) return rb;
  return nullptr;
}

int Collider::layer() const { return object().layer(); }

void Collider::SetTrigger(bool value) { Set(isTrigger_, value); }

void Collider::Changed() {
  // Counted even while unregistered, so a holder of an older revision can still tell that
  // something changed.
  ++revision_;
  if (body_) detail::BulletWorld::ColliderChanged(*this);
}

Bounds Collider::WorldBoundsOfLocalBox(const glm::vec3& center, const glm::vec3& halfSize) const {
  const glm::mat4 m = transform().localToWorldMatrix();
  const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
  // Half size of the rotated, scaled box: sum of the absolute axis contributions.
  const glm::mat3 basis(m);
  // With half size (1, 2, 3) turned 45 degrees about z, x and y each become 0.707 * 1 + 0.707 * 2
  // = 2.12 and z stays 3.
  const glm::vec3 e = glm::abs(basis[0]) * halfSize.x + glm::abs(basis[1]) * halfSize.y +
                      glm::abs(basis[2]) * halfSize.z;
  return {c, e};
}

// ---- primitives ------------------------------------------------------------------------------

ShapeKey BoxCollider::Key(const glm::vec3& scale) const {
  // Size (2, 1, 1) at scale (-3, 1, 1) gives half extents (3, 0.5, 0.5): mirroring doesn't produce
  // a negative extent.
  return {center_ * scale, glm::abs(size_ * scale) * 0.5f, 0, 0};
}
Bounds BoxCollider::bounds() const { return WorldBoundsOfLocalBox(center_, glm::abs(size_) * 0.5f); }

ShapeKey SphereCollider::Key(const glm::vec3& scale) const {
  // A sphere can't stretch, so the largest absolute scale counts: radius 0.5 at scale (1, -3, 2)
  // becomes 1.5.
  return {center_ * scale, glm::vec3(std::abs(radius_) * MaxAbs(scale)), 0, 0};
}
Bounds SphereCollider::bounds() const {
  const float r = std::abs(radius_) * MaxAbs(transform().lossyScale());
  return {transform().TransformPoint(center_), glm::vec3(r)};
}

void CapsuleCollider::ScaledSize(const glm::vec3& scale, float& scaledRadius, float& cylinderLength) const {
  const int axis = std::clamp(direction_, 0, 2);
  const glm::vec3 s = glm::abs(scale);
  // The two axes other than the capsule's own; for axis 1 they are 2 and 0. The larger scale wins,
  // since the cross-section stays round.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  scaledRadius = std::abs(radius_) * across;
  const float length = std::abs(height_) * s[axis];
  // Radius 0.5 and height 2 along y at scale (1, 3, 2) give radius 1, length 6 and a middle part
  // of 4. At scale (4, 1, 1) the radius is 2 and the length 2, so the middle part is 0 and a
  // sphere remains.
  cylinderLength = std::max(0.0f, length - 2.0f * scaledRadius);
}
ShapeKey CapsuleCollider::Key(const glm::vec3& scale) const {
  float r = 0.0f, len = 0.0f;
  ScaledSize(scale, r, len);
  return {center_ * scale, glm::vec3(r, len, 0.0f), std::clamp(direction_, 0, 2), 0};
}
Bounds CapsuleCollider::bounds() const {
  // The box of the capsule's own local space, so it follows rotation and scale.
  const int axis = std::clamp(direction_, 0, 2);
  glm::vec3 half(std::abs(radius_));
  // A height below the diameter still leaves a full sphere, so the half length never drops under
  // the radius.
  half[axis] = std::max(std::abs(height_) * 0.5f, std::abs(radius_));
  return WorldBoundsOfLocalBox(center_, half);
}

// ---- mesh ----------------------------------------------------------------------------------

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
  // Both checks come before any assignment, so a throw leaves the previous mesh in place.
  if (indices.size() % 3 != 0)
    throw std::invalid_argument("MeshCollider::SetMesh: the index count is not a multiple of 3");
  for (std::uint32_t i : indices)
    if (i >= vertices.size()) throw std::invalid_argument("MeshCollider::SetMesh: index out of range");
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // Key carries no vertices, so without this a new mesh at the same scale would compare equal to
  // the old one. It precedes Changed so that a key taken in response is already the new one.
  ++meshRevision_;
  Changed();
}

ShapeKey MeshCollider::Key(const glm::vec3& scale) const { return {glm::vec3(0.0f), scale, 0, meshRevision_}; }

Bounds MeshCollider::bounds() const {
  // Without vertices the loop below would leave lo above hi, an inverted box; a zero-size box at
  // the transform's position is returned instead.
  if (vertices_.empty()) return {transform().position(), glm::vec3(0.0f)};
  const glm::mat4 m = transform().localToWorldMatrix();
  // The lower limit is -max() because min() is the smallest positive normal float.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const glm::vec3& v : vertices_) {
    const glm::vec3 w(m * glm::vec4(v, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace Engine::Physics
