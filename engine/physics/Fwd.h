#pragma once
// Forward declarations of the physics module.

namespace Engine::Physics {
class Collider;
class BoxCollider;
class SphereCollider;
class CapsuleCollider;
class MeshCollider;
class Rigidbody;
class Joint;
class PhysicsWorld;
struct Bounds;
struct Collision;
struct ContactPoint;
struct RaycastHit;
struct PhysicsSettings;
namespace detail {
struct Body;
class BulletWorld;
class JointSet;
}  // namespace detail
}  // namespace Engine::Physics
