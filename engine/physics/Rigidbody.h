#pragma once
// A body moved by the physics world (dynamic) or by its transform (kinematic). The colliders on
// its object and below it (down to the next rigid body) form its shape. Field changes take
// effect at the next fixed step; velocities and forces act on the Bullet body at once.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Fwd.h"

namespace Engine::Physics {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Bit flags for Rigidbody::constraints.
struct RigidbodyConstraints {
  static constexpr int None = 0;
  static constexpr int FreezePositionX = 1 << 1;
  static constexpr int FreezePositionY = 1 << 2;
  static constexpr int FreezePositionZ = 1 << 3;
  static constexpr int FreezeRotationX = 1 << 4;
  static constexpr int FreezeRotationY = 1 << 5;
  static constexpr int FreezeRotationZ = 1 << 6;
  static constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
  static constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
  static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

class Rigidbody : public Component {
  KESTRO_REFLECTED(Rigidbody)

 public:
  float mass = 1.0f;
  float drag = 0.0f;          // velocity *= 1 / (1 + drag * dt) every step
  float angularDrag = 0.05f;  // same for the angular velocity
  bool useGravity = true;
  bool isKinematic = false;   // moved only by its transform; never pushed
  int constraints = RigidbodyConstraints::None;
  glm::vec3 centerOfMass{0.0f};  // from the transform's origin, in its rotated (unscaled) axes

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const glm::vec3& w);
  glm::vec3 worldCenterOfMass() const;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // Pushes along the line from `position` (lowered by upwardsModifier, which lifts the push) to
  // the centre of mass, scaled by 1 - distance / radius; nothing beyond the radius.
  void AddExplosionForce(float power, const glm::vec3& position, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Impulse);

  // Places the body (and its transform) for the next step.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

 private:
  friend class detail::BulletWorld;
  void ApplyToBody(const glm::vec3& linear, const glm::vec3& angular, ForceMode mode, bool torque);

  detail::Body* body_ = nullptr;
  // Held until the body exists.
  glm::vec3 pendingVelocity_{0.0f};
  glm::vec3 pendingAngularVelocity_{0.0f};
};

}  // namespace Engine::Physics
