/*
 * Carries calls on a rigid body to the Bullet body behind body_: velocity reads and writes,
 * pushes, direct moves, sleeping and waking. While there is no Bullet body, velocity writes
 * collect in the two pending fields and reads return those instead. A kinematic body ignores
 * forces and velocity writes, and a move changes only its transform. Bullet places a body by its
 * centre of mass, so the move calls add the rotated centerOfMass to the transform's position.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletWorld.h"

namespace Engine::Physics {

KESTRO_TYPE(Rigidbody, "Engine.Physics.Rigidbody", Component)
void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("constraints", &Rigidbody::constraints)
      .field("centerOfMass", &Rigidbody::centerOfMass);
}

// A default hit has no collider and yields null here.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

namespace {
// Folds the case without a body into a null result, so callers need a single test.
btRigidBody* BodyOf(detail::Body* body) { return body ? body->rigid() : nullptr; }
}  // namespace

glm::vec3 Rigidbody::velocity() const {
  if (auto* b = BodyOf(body_)) return detail::ToGlm(b->getLinearVelocity());
  return pendingVelocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  // Stored in every case, even for a kinematic body, whose Bullet velocity is left alone.
  pendingVelocity_ = v;
  if (auto* b = BodyOf(body_); b && !isKinematic) {
    b->setLinearVelocity(detail::ToBt(v));
    // Bullet does not integrate a sleeping body, so a real velocity has to wake it; a zero one
    // lets it sleep on.
    if (glm::dot(v, v) > 0.0f) b->activate(true);
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (auto* b = BodyOf(body_)) return detail::ToGlm(b->getAngularVelocity());
  return pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  pendingAngularVelocity_ = w;
  if (auto* b = BodyOf(body_); b && !isKinematic) {
    b->setAngularVelocity(detail::ToBt(w));
    if (glm::dot(w, w) > 0.0f) b->activate(true);
  }
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  // At (0, 1, 0), turned 90 degrees about Z, a centerOfMass of (1, 0, 0) gives (0, 2, 0).
  return transform().position() + transform().rotation() * centerOfMass;  // unscaled, like the body
}

// Only one of the two vectors is read: angular when torque is set, linear otherwise.
void Rigidbody::ApplyToBody(const glm::vec3& linear, const glm::vec3& angular, ForceMode mode, bool torque) {
  if (isKinematic) return;
  // A mass of zero or less counts as 1, which keeps the division below finite.
  const float m = mass > 0.0f ? mass : 1.0f;
  auto* b = BodyOf(body_);
  if (!b) {
    // No body yet: impulses and velocity changes still count; continuous forces need a step.
    if (mode == ForceMode::Impulse) pendingVelocity_ += torque ? glm::vec3(0.0f) : linear / m;
    if (mode == ForceMode::VelocityChange) {
      if (torque) pendingAngularVelocity_ += angular;
      else pendingVelocity_ += linear;
    }
    return;
  }
  b->activate(true);
  if (!torque) {
    const btVector3 v = detail::ToBt(linear);
    // Bullet divides forces and impulses by the mass. The two modes that ignore mass multiply by
    // it first: with mass 2, a velocity change of 3 becomes an impulse of 6, which Bullet turns
    // back into 3.
    switch (mode) {
      case ForceMode::Force: b->applyCentralForce(v); break;
      case ForceMode::Acceleration: b->applyCentralForce(v * m); break;
      case ForceMode::Impulse: b->applyCentralImpulse(v); break;
      case ForceMode::VelocityChange: b->applyCentralImpulse(v * m); break;
    }
    return;
  }
  const btVector3 t = detail::ToBt(angular);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
      // Scale by the inertia so the result does not depend on the shape.
      btVector3 change = t * b->getAngularFactor();
      // Bullet multiplies a torque by the inverse inertia, so multiplying by the inertia first
      // leaves the requested acceleration.
      if (mode == ForceMode::Acceleration) b->applyTorque(b->getInvInertiaTensorWorld().inverse() * change);
      else b->setAngularVelocity(b->getAngularVelocity() + change);
      break;
    }
  }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) { ApplyToBody(force, {}, mode, false); }
void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) { ApplyToBody({}, torque, mode, true); }

void Rigidbody::AddExplosionForce(float power, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (radius <= 0.0f) return;
  const glm::vec3 com = worldCenterOfMass();
  const glm::vec3 origin = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
  const glm::vec3 offset = com - origin;
  // Falloff is measured from the real position, direction from the lowered origin. With the centre
  // of mass 2 to the side, radius 4, upwardsModifier 2 and power 10, the push has size 5 and
  // points 45 degrees upwards.
  const float distance = glm::length(com - position);
  if (distance > radius) return;
  const float falloff = 1.0f - distance / radius;
  const float length = glm::length(offset);
  // At the origin itself there is no direction to normalise, so the push goes straight up.
  const glm::vec3 dir = length > 1e-6f ? offset / length : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(dir * (power * falloff), mode);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
  transform().SetPosition(position);
  if (auto* b = BodyOf(body_); b && !isKinematic) {
    btTransform t = b->getWorldTransform();
    t.setOrigin(detail::ToBt(position + transform().rotation() * centerOfMass));
    b->setWorldTransform(t);
    // Bullet interpolates from this second transform, so it has to jump along with the first.
    b->setInterpolationWorldTransform(t);
    // Read after SetPosition, so that it covers the change just made.
    body_->syncedVersion = transform().version();
    b->activate(true);
  }
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  transform().SetRotation(rotation);
  if (auto* b = BodyOf(body_); b && !isKinematic) {
    // Turning about the transform's origin swings the centre of mass around it, so the body's
    // position changes too.
    const btTransform t(detail::ToBt(rotation), detail::ToBt(transform().position() + rotation * centerOfMass));
    b->setWorldTransform(t);
    b->setInterpolationWorldTransform(t);
    body_->syncedVersion = transform().version();
    b->activate(true);
  }
}

void Rigidbody::Sleep() {
  if (auto* b = BodyOf(body_); b && !isKinematic) {
    // Cleared first, so the body does not resume its old motion on waking.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  if (auto* b = BodyOf(body_)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
  if (auto* b = BodyOf(body_)) return !isKinematic && !b->isActive();
  return false;
}

}  // namespace Engine::Physics
