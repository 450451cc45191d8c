/*
 * Puts an engine-facing interface over detail::BulletWorld, which holds the simulation state.
 * Queries convert glm values and the trigger option, then forward to it; the On... notices keep
 * its registered components, transforms and layers in step with the scene. FixedStep drives one
 * simulation step in a fixed order. Layer rules live in a matrix with one 32-bit row per layer,
 * where bit b of row a says whether a and b collide, and both halves are kept equal.
 */
#include "engine/physics/PhysicsWorld.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/detail/BulletMemory.h"
#include "engine/physics/detail/BulletWorld.h"

namespace Engine::Physics {

// impl_ is built in the initialiser list because the walk below needs it. The callback captures
// nothing and receives the BulletWorld through its void* context instead.
PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<detail::BulletWorld>(world)) {
  // Colliders and bodies that went live before the physics world existed.
  for (Object* root : world.RootObjects())
    root->ForEachComponentBelow(
        false, [](Component* c, void* ctx) { static_cast<detail::BulletWorld*>(ctx)->Register(*c); }, impl_.get());
}

// Defined here because the unique_ptr must see the complete BulletWorld to delete it, and the
// header only has a forward declaration.
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const { return detail::ToGlm(impl_->dynamics().getGravity()); }

// Bullet bodies hold their own gravity besides the world's, so the world value is set first and
// RefreshGravity follows it.
void PhysicsWorld::SetGravity(const glm::vec3& g) {
  impl_->dynamics().setGravity(detail::ToBt(g));
  impl_->RefreshGravity();
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  // A layer is both a row index and a shift count, and shifting a 32-bit value by 32 or more is
  // undefined.
  if (a < 0 || a > 31 || b < 0 || b > 31) throw std::out_of_range("A layer must lie between 0 and 31");
  // Writes one direction only, hence the two calls: (2, 5, false) clears bit 5 of row 2 and bit 2
  // of row 5. The refresh waits until both rows agree.
  auto set = [&](int x, int y) {
    if (collide) impl_->matrix[x] |= 1u << y;
    else impl_->matrix[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  impl_->RefreshAllPairs();
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const { return impl_->LayersCollide(a, b); }

// Replaces the whole matrix and the gravity. All names are resolved before anything is written, so
// an unknown layer throws with the old rules still in force.
void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
  World& world = impl_->world();
  std::vector<std::pair<int, int>> pairs;
  for (const LayerPair& p : settings.ignoreCollisions) {
    for (const std::string* name : {&p.a, &p.b})
      if (world.NameToLayer(*name) < 0)
        throw std::runtime_error(fmt::format("{}:{}: key \"ignoreCollisions\": no layer named \"{}\"", settings.source,
                                             p.line, *name));
    pairs.emplace_back(world.NameToLayer(p.a), world.NameToLayer(p.b));
  }
  // Sets every pair to collide, which also drops whatever earlier SetLayerCollision calls had
  // switched off.
  impl_->matrix.fill(0xFFFFFFFFu);
  for (auto [a, b] : pairs) {
    impl_->matrix[a] &= ~(1u << b);
    impl_->matrix[b] &= ~(1u << a);
  }
  // One refresh after all pairs are written, instead of one for each as repeated SetLayerCollision
  // calls would cause.
  impl_->RefreshAllPairs();
  SetGravity(settings.gravity);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, int layerMask, QueryTriggers triggers) {
  return impl_->Raycast(origin, direction, maxDistance, layerMask, triggers == QueryTriggers::Collide);
}

std::vector<RaycastHit> PhysicsWorld::BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                                 const glm::vec3& direction, const glm::quat& rotation,
                                                 float maxDistance, int layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  // The buffer overload takes hits before rotation, unlike this one.
  BoxCastAll(center, halfExtents, direction, hits, rotation, maxDistance, layerMask, triggers);
  return hits;
}

std::size_t PhysicsWorld::BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                     const glm::vec3& direction, std::vector<RaycastHit>& hits,
                                     const glm::quat& rotation, float maxDistance, int layerMask,
                                     QueryTriggers triggers) {
  impl_->BoxCastAll(center, halfExtents, direction, rotation, maxDistance, layerMask,
                    triggers == QueryTriggers::Collide, hits);
  return hits.size();
}

std::optional<RaycastHit> PhysicsWorld::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::vec3& direction, const glm::quat& rotation,
                                                float maxDistance, int layerMask, QueryTriggers triggers) {
  return impl_->BoxCast(center, halfExtents, direction, rotation, maxDistance, layerMask,
                        triggers == QueryTriggers::Collide);
}

namespace {
// Keeps the order of the overlaps and drops the second half of each entry.
std::vector<Collider*> Colliders(const detail::BulletWorld::Overlaps& found) {
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (const auto& f : found) out.push_back(f.first);
  return out;
}
}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& rotation, int layerMask, QueryTriggers triggers) {
  // Negative half extents count as positive, and zero ones become 0.0001 so the box keeps some
  // volume.
  const glm::vec3 h = glm::max(glm::abs(halfExtents), glm::vec3(1e-4f));
  btBoxShape box(detail::ToBt(h));
  // A fifth of the thinnest half extent, at most 0.04, so the margin can't swallow a thin box: a
  // thinnest half of 0.1 gives 0.02, while 1 would give 0.2 and is capped to 0.04.
  box.setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.2f));
  const btTransform at(detail::ToBt(glm::normalize(rotation)), detail::ToBt(center));
  detail::BulletWorld::Overlaps found;
  impl_->Overlap(box, at, layerMask, triggers == QueryTriggers::Collide, found);
  return Colliders(found);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                                   QueryTriggers triggers) {
  // A zero or negative radius becomes 0.0001. The shape lives on the stack and serves this one
  // query.
  btSphereShape sphere(std::max(radius, 1e-4f));
  const btTransform at(btQuaternion::getIdentity(), detail::ToBt(center));
  detail::BulletWorld::Overlaps found;
  impl_->Overlap(sphere, at, layerMask, triggers == QueryTriggers::Collide, found);
  return Colliders(found);
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

std::size_t PhysicsWorld::contactCount() const { return impl_->contactCount(); }

PhysicsWorld::LibraryMemory PhysicsWorld::libraryMemory() {
  const detail::BulletMemoryCounts counts = detail::BulletMemory();
  return {counts.requests, counts.fromSystem};
}

// The order matters. Sync brings moved colliders up to date before the step uses them, and
// WriteBack puts the results into the transforms before DispatchContacts, so contact callbacks see
// positions from after the step.
void PhysicsWorld::FixedStep(World& world) {
  impl_->Sync();
  impl_->Step(world.time().fixedDeltaTime);
  impl_->WriteBack();
  impl_->DispatchContacts();
}

// Unregisters all the object's components without sorting out which ones belong to physics;
// Unregister is handed every kind.
void PhysicsWorld::OnObjectDestroyed(Object& object) {
  for (const auto& c : object.components()) impl_->Unregister(*c);
}

void PhysicsWorld::OnComponentDestroyed(Component& component) { impl_->Unregister(component); }

void PhysicsWorld::OnWatchedTransformChanged(Transform& transform) { impl_->TransformChanged(transform); }

void PhysicsWorld::OnLayerChanged(Object& object) { impl_->LayerChanged(object); }

// Going off passes true to Unregister, whereas the two destroy notices leave that argument out. A
// component that is merely off may come back through Register.
void PhysicsWorld::OnComponentLiveChanged(Component& component, bool live) {
  if (live) impl_->Register(component);
  else impl_->Unregister(component, true);
}

}  // namespace Engine::Physics
