#pragma once
// The physics subsystem: owns the Bullet world. Each fixed step it moves kinematic bodies, and the
// static colliders that changed (their transforms, objects and setters tell it), to their
// transforms, steps Bullet once by Time::fixedDeltaTime, writes dynamic bodies
// back to their transforms and dispatches contacts, ordered by the instance ids of the two
// colliders. Add it with world.AddSubsystem<PhysicsWorld>(world).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Subsystem.h"
#include "engine/physics/Fwd.h"
#include "engine/physics/RaycastHit.h"

namespace Engine::Physics {

class PhysicsWorld : public Subsystem {
 public:
  static constexpr float kInfinity = 1e30f;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  glm::vec3 gravity() const;
  void SetGravity(const glm::vec3& g);

  // ---- layer collision matrix (every pair collides until told otherwise) ------------------
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;
  // Gravity and the matrix from the settings asset; layer names resolve through the world.
  // Throws std::runtime_error with the file, line and key for an unknown layer name.
  void ApplySettings(const PhysicsSettings& settings);

  // ---- queries (see RaycastHit.h) ----------------------------------------------------------
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = kInfinity, int layerMask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Collide);
  // Every collider the box meets on its way, nearest first (one hit per collider); colliders the
  // box overlaps at the start come first with distance 0.
  std::vector<RaycastHit> BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                     const glm::vec3& direction,
                                     const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                     float maxDistance = kInfinity, int layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);
  // The same sweep into a buffer the caller keeps (cleared first): allocation-free once its
  // capacity covers the hits, for queries made every frame. Returns the number of hits.
  std::size_t BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                         std::vector<RaycastHit>& hits, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                         float maxDistance = kInfinity, int layerMask = kAllLayers,
                         QueryTriggers triggers = QueryTriggers::Collide);
  // The nearest hit of the sweep; allocates nothing once warm.
  std::optional<RaycastHit> BoxCast(const glm::vec3& center, const glm::vec3& halfExtents,
                                    const glm::vec3& direction,
                                    const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                    float maxDistance = kInfinity, int layerMask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Collide);
  // Colliders touching the volume, in instance-id order.
  std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                    const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                    int layerMask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Collide);
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                       int layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);

  // Moves static and kinematic colliders to their transforms now. Queries do this by themselves
  // when anything changed since the last sync.
  void SyncTransforms();

  // Number of contact pairs currently touching (collisions and triggers).
  std::size_t contactCount() const;

  // The physics library's memory requests since the program started, and how many of them its
  // pools had to take from operator new (the rest reused freed blocks). Benchmarks report both.
  struct LibraryMemory {
    std::int64_t requests = 0;
    std::int64_t fromSystem = 0;
  };
  static LibraryMemory libraryMemory();

  // ---- Subsystem --------------------------------------------------------------------------
  void FixedStep(World& world) override;
  void OnObjectDestroyed(Object& object) override;
  void OnComponentDestroyed(Component& component) override;
  void OnComponentLiveChanged(Component& component, bool live) override;
  void OnWatchedTransformChanged(Transform& transform) override;
  void OnLayerChanged(Object& object) override;

 private:
  std::unique_ptr<detail::BulletWorld> impl_;
};

}  // namespace Engine::Physics
