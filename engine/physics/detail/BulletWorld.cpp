// Bodies: registration of colliders and rigid bodies, shapes, and keeping Bullet in step with the
// transforms.
#include "engine/physics/detail/BulletWorld.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine::Physics::detail {

namespace {

// Bullet's state for objects that are never simulated and need not be looked at while at rest:
// not active (no bound refresh, no test against sleeping bodies), yet their contacts with sleeping
// bodies stay in the islands as an active static's do.
constexpr int kResting = FIXED_BASE_MULTI_BODY;

Body* BodyOf(const btCollisionObject* o) { return o ? static_cast<Body*>(o->getUserPointer()) : nullptr; }

// Pairs are decided by our rules, never by Bullet's static/kinematic groups.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const BulletWorld& w) : world_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    Body* a = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    Body* b = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    return a && b && world_.BodiesPair(*a, *b);
  }

 private:
  const BulletWorld& world_;
};

// Re-checks the rules for every cached pair each step (layers may change while overlapping).
class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, const BulletWorld& w) : btCollisionDispatcher(config), world_(w) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    Body* ba = BodyOf(a);
    Body* bb = BodyOf(b);
    if (ba && bb && !world_.BodiesPair(*ba, *bb)) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }

 private:
  const BulletWorld& world_;
};

std::unique_ptr<btCollisionShape> MakePrimitive(ShapeKind kind, const ShapeKey& key) {
  constexpr float kMin = 1e-4f;
  std::unique_ptr<btConvexInternalShape> shape;
  float smallest = 0.0f;
  switch (kind) {
    case ShapeKind::Box: {
      const glm::vec3 half = glm::max(key.dims, glm::vec3(kMin));
      shape = std::make_unique<btBoxShape>(ToBt(half));
      smallest = std::min({half.x, half.y, half.z});
      break;
    }
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(std::max(key.dims.x, kMin));
    case ShapeKind::Capsule: {
      const float r = std::max(key.dims.x, kMin);
      const float len = key.dims.y;
      if (key.axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, len);
      else if (key.axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, len);
      else shape = std::make_unique<btCapsuleShape>(r, len);
      return shape;
    }
    case ShapeKind::Mesh: return nullptr;
  }
  // Bullet's margin sits inside a box; keep it small against thin boxes.
  shape->setMargin(std::min(0.04f, smallest * 0.2f));
  return shape;
}

}  // namespace

BulletWorld::BulletWorld(World& world) : world_(world) {
  matrix.fill(0xFFFFFFFFu);
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<Dispatcher>(config_.get(), *this);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  filter_ = std::make_unique<PairFilter>(*this);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get());
  dynamics_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Static colliders update their boxes when we move them (SyncBody), not every step.
  dynamics_->setForceUpdateAllAabbs(false);
  joints_ = std::make_unique<JointSet>(*dynamics_, &BulletWorld::RigidOf);
  // Room for a busy race's contacts from the start: the lists grow only past it.
  found_.reserve(256);
  next_.reserve(128);
  nextPoints_.reserve(256);
  contacts_.reserve(128);
  points_.reserve(256);
  events_.reserve(128);
  ended_.reserve(32);
  receivers_.reserve(16);
  deliveries_.reserve(8);
  dirty_.reserve(64);  // moving obstacles of the laid blocks, each step
  syncing_.reserve(64);
  awake_.reserve(64);
}

btRigidBody* BulletWorld::RigidOf(const Rigidbody* rb) { return rb && rb->body_ ? rb->body_->rigid() : nullptr; }

BulletWorld::~BulletWorld() {
  joints_->Clear();
  for (auto& b : bodies_) {
    SetWatching(*b, false);
    RemoveFromWorld(*b);
    for (Part& p : b->parts) {
      p.collider->body_ = nullptr;
      p.collider->boundRigidbody_ = nullptr;
    }
    if (b->rigidbody && b->kind == BodyKind::Rigid) b->rigidbody->body_ = nullptr;
  }
  bodies_.clear();
  for (auto& b : parked_) b->parts.front().collider->parked_ = nullptr;
  parked_.clear();
}

bool BulletWorld::BodiesPair(const Body& a, const Body& b) const {
  if (!a.rigidbody && !b.rigidbody) return false;
  if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
  return LayersCollide(a.layer, b.layer);
}

void BulletWorld::RefreshAllPairs() {
  // Re-adding makes Bullet look for pairs afresh under the new matrix.
  for (auto& b : bodies_)
    if (b->inWorld) {
      RemoveFromWorld(*b);
      AddToWorld(*b);
    }
}

void BulletWorld::RefreshGravity() {
  for (auto& b : bodies_)
    if (b->kind == BodyKind::Rigid) ApplyRigidSettings(*b);
}

// ---- registration ----------------------------------------------------------------------------

void BulletWorld::Register(Component& c) {
  if (auto* col = dynamic_cast<Collider*>(&c)) AddCollider(*col);
  else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) AddRigidbody(*rb);
  else if (auto* j = dynamic_cast<Joint*>(&c)) joints_->Add(*j);
}

void BulletWorld::Unregister(Component& c, bool park) {
  if (auto* col = dynamic_cast<Collider*>(&c)) {
    RemoveCollider(*col, true, park);
    if (!park)  // gone for good: so is its kept body
      if (std::unique_ptr<Body> kept = TakeParked(*col)) Recycle(std::move(kept));
  }
  else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) RemoveRigidbody(*rb);
  else if (auto* j = dynamic_cast<Joint*>(&c)) joints_->Remove(*j);
}

Rigidbody* BulletWorld::FindRigidbody(const Collider& c) const {
  if (rigidbodies_.empty()) return nullptr;
  for (const Object* o = &c.object(); o; o = o->parent())
    if (auto it = rigidbodies_.find(o); it != rigidbodies_.end()) return it->second;
  return nullptr;
}

Body& BulletWorld::NewBody(BodyKind kind) {
  if (spare_.empty()) {
    bodies_.push_back(std::make_unique<Body>());
    bodies_.back()->parts.reserve(4);  // rigid bodies rarely hold more colliders
  } else {
    bodies_.push_back(std::move(spare_.back()));
    spare_.pop_back();
  }
  Body& body = *bodies_.back();
  body.kind = kind;
  body.world = this;
  Enlist(body);
  return body;
}

void BulletWorld::Enlist(Body& body) {
  body.order = nextOrder_++;
  if (body.kind == BodyKind::Rigid) rigidBodies_.push_back(&body);
  if (body.kind != BodyKind::Static) moving_.push_back(&body);
}

void BulletWorld::Delist(Body& body) {
  SetWatching(body, false);
  if (body.kind == BodyKind::Rigid) std::erase(rigidBodies_, &body);
  if (body.kind != BodyKind::Static) std::erase(moving_, &body);
  if (body.dirty) {
    std::erase(dirty_, &body);
    body.dirty = false;
  }
}

void BulletWorld::SetWatching(Body& body, bool on) {
  if (body.kind != BodyKind::Static || body.parts.empty() || body.watching == on) return;
  Transform& t = const_cast<Transform&>(*body.parts.front().transform);
  if (on) t.Watch();
  else t.Unwatch();
  body.watching = on;
}

void BulletWorld::DestroyBody(Body& body) {
  if (auto* r = body.rigid()) joints_->ForgetBody(r);
  RemoveFromWorld(body);
  Delist(body);
  const auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& p) { return p.get() == &body; });
  if (it == bodies_.end()) return;
  std::unique_ptr<Body> gone = std::move(*it);
  bodies_.erase(it);
  Recycle(std::move(gone));
}

void BulletWorld::Recycle(std::unique_ptr<Body> body) {
  body->object.reset();  // first: it points at the shapes
  body->compound.reset();
  body->meshArray.reset();
  std::vector<Part> parts = std::move(body->parts);
  std::vector<std::unique_ptr<btCollisionShape>> shapes = std::move(body->shapes);
  std::vector<btScalar> vertices = std::move(body->meshVertices);
  std::vector<int> indices = std::move(body->meshIndices);
  parts.clear();
  shapes.clear();
  vertices.clear();
  indices.clear();
  *body = Body{};
  body->parts = std::move(parts);
  body->shapes = std::move(shapes);
  body->meshVertices = std::move(vertices);
  body->meshIndices = std::move(indices);
  spare_.push_back(std::move(body));
}

std::unique_ptr<Body> BulletWorld::TakeParked(Collider& c) {
  if (!c.parked_) return nullptr;
  const auto it = std::find_if(parked_.begin(), parked_.end(), [&](const auto& p) { return p.get() == c.parked_; });
  c.parked_ = nullptr;
  if (it == parked_.end()) return nullptr;
  std::unique_ptr<Body> body = std::move(*it);
  parked_.erase(it);
  return body;
}

void BulletWorld::AddCollider(Collider& c) {
  if (c.body_) return;
  Rigidbody* rb = FindRigidbody(c);
  std::unique_ptr<Body> held = TakeParked(c);
  if (held && !rb) {
    // Back on as a static collider: its body returns to the world, rebuilt only if its shape or
    // trigger flag changed meanwhile.
    Body& body = *held;
    bodies_.push_back(std::move(held));
    Enlist(body);
    SetWatching(body, true);
    Part& part = body.parts.front();
    part.checkedVersion = c.transform().version();
    part.revision = ~std::uint64_t{0};  // its fields are read afresh
    if (part.trigger != c.isTrigger()) {
      part.trigger = c.isTrigger();
      body.rebuild = true;
    }
    c.body_ = &body;
    c.boundRigidbody_ = nullptr;
    SyncBody(body);
    AddToWorld(body);  // nothing to do when the sync rebuilt it
    return;
  }
  if (held) Recycle(std::move(held));  // it joins a rigid body now
  Body* body = nullptr;
  if (rb && !c.isTrigger() && c.shapeKind() != ShapeKind::Mesh) {
    body = rb->body_;
  } else {
    body = &NewBody(rb ? BodyKind::Follower : BodyKind::Static);
    body->rigidbody = rb;
    body->ownerObject = &c.object();
    body->object = std::make_unique<btCollisionObject>();
    body->object->setUserPointer(body);
  }
  Part part;
  part.collider = &c;
  part.object = &c.object();
  part.transform = &c.object().transform();
  part.trigger = c.isTrigger();
  part.checkedVersion = c.transform().version();  // its rigid body was just looked up
  body->parts.push_back(part);
  body->rebuild = true;
  SetWatching(*body, true);
  c.body_ = body;
  c.boundRigidbody_ = rb;
  SyncBody(*body);
}

void BulletWorld::RemoveCollider(Collider& c, bool endContacts, bool park) {
  if (!c.body_) return;
  Body& body = *c.body_;
  c.body_ = nullptr;
  c.boundRigidbody_ = nullptr;
  if (body.kind == BodyKind::Rigid) {
    auto& parts = body.parts;
    parts.erase(std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.collider == &c; }));
    body.rebuild = true;
    SyncBody(body);  // at once, so no stale child index maps to the wrong collider
  } else if (park && body.kind == BodyKind::Static && !c.parked_) {
    RemoveFromWorld(body);
    Delist(body);
    const auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& p) { return p.get() == &body; });
    parked_.push_back(std::move(*it));
    bodies_.erase(it);
    c.parked_ = &body;
  } else {
    DestroyBody(body);
  }
  if (endContacts) EndContactsOf(c);
}

void BulletWorld::AddRigidbody(Rigidbody& rb) {
  if (rb.body_) return;
  Body& body = NewBody(BodyKind::Rigid);
  body.rigidbody = &rb;
  body.ownerObject = &rb.object();
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr);
  body.object = std::make_unique<btRigidBody>(info);
  body.object->setUserPointer(&body);
  body.kinematic = !rb.isKinematic;  // forces the first configuration
  rb.body_ = &body;
  rigidbodies_.try_emplace(&rb.object(), &rb);
  RebindChanged(true);
  SyncBody(body);
  if (auto* r = body.rigid(); r && !rb.isKinematic) {
    r->setLinearVelocity(ToBt(rb.pendingVelocity_));
    r->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
  }
}

void BulletWorld::RemoveRigidbody(Rigidbody& rb) {
  if (!rb.body_) return;
  Body& body = *rb.body_;
  if (auto* r = body.rigid()) {
    rb.pendingVelocity_ = ToGlm(r->getLinearVelocity());
    rb.pendingAngularVelocity_ = ToGlm(r->getAngularVelocity());
  }
  std::vector<Collider*> moved;
  moved.swap(moved_);
  moved.clear();
  for (Part& p : body.parts) {
    p.collider->body_ = nullptr;
    p.collider->boundRigidbody_ = nullptr;
    moved.push_back(p.collider);
  }
  body.parts.clear();
  rb.body_ = nullptr;
  if (auto it = rigidbodies_.find(&rb.object()); it != rigidbodies_.end() && it->second == &rb) {
    rigidbodies_.erase(it);
    // Another registered body on the same object takes over (rare: one per object is the rule).
    for (const auto& c : rb.object().components())
      if (auto* other = dynamic_cast<Rigidbody*>(c.get()); other && other != &rb && other->body_) {
        rigidbodies_.emplace(&rb.object(), other);
        break;
      }
  }
  DestroyBody(body);
  for (auto& b : bodies_)
    if (b->kind == BodyKind::Follower && b->rigidbody == &rb) moved.push_back(b->parts.front().collider);
  for (Collider* c : moved) RemoveCollider(*c, false);
  // Contacts that no longer count end at the next step.
  for (Collider* c : moved) AddCollider(*c);
  moved.clear();
  moved_.swap(moved);
}

void BulletWorld::RebindChanged(bool all) {
  std::vector<Collider*>& changed = rebind_;
  changed.clear();
  for (auto& b : bodies_) CheckBinding(*b, all, changed);
  Rebind(changed);
}

void BulletWorld::CheckBinding(Body& body, bool all, std::vector<Collider*>& changed) {
  for (Part& p : body.parts) {
    // Only a new parent (which moves the transform) can mean another rigid body; rigid bodies
    // that come and go rebind their colliders themselves.
    const std::uint64_t v = p.transform->version();
    const bool look = all || (v != p.checkedVersion && world_.hierarchyVersion() != syncedHierarchyVersion_);
    p.checkedVersion = v;
    if (p.trigger != p.collider->isTrigger() || (look && FindRigidbody(*p.collider) != p.collider->boundRigidbody_))
      changed.push_back(p.collider);
  }
}

void BulletWorld::Rebind(const std::vector<Collider*>& changed) {
  if (changed.empty()) return;
  std::vector<Collider*> colliders;  // a copy: the calls below may check bindings again
  colliders.swap(rebinding_);
  colliders.assign(changed.begin(), changed.end());
  for (Collider* c : colliders) {
    RemoveCollider(*c, false);
    AddCollider(*c);
  }
  colliders.clear();
  rebinding_.swap(colliders);
}

// ---- Bullet world membership and shapes ------------------------------------------------------------

void BulletWorld::AddToWorld(Body& body) {
  if (body.inWorld || !body.object || !body.object->getCollisionShape()) return;
  if (auto* r = body.rigid()) dynamics_->addRigidBody(r, -1, -1);
  else dynamics_->addCollisionObject(body.object.get(), -1, -1);
  body.inWorld = true;
  Wake(body);
  if (body.kind == BodyKind::Rigid && !body.object->isActive()) WakeAllStatics();
  if (auto* r = body.rigid(); r && !body.kinematic) r->setGravity(body.useGravity ? dynamics_->getGravity() : btVector3(0, 0, 0));
}

void BulletWorld::Wake(Body& body) {
  if (body.kind != BodyKind::Static || body.awake || !body.object) return;
  body.object->forceActivationState(DISABLE_DEACTIVATION);
  body.awake = true;
  awake_.push_back(&body);
}

void BulletWorld::WakeAllStatics() {
  for (auto& b : bodies_)
    if (b->inWorld) Wake(*b);
}

void BulletWorld::RemoveFromWorld(Body& body) {
  if (body.awake) {
    std::erase(awake_, &body);
    body.awake = false;
    body.object->forceActivationState(kResting);
  }
  if (!body.inWorld) return;
  if (auto* r = body.rigid()) joints_->ForgetBody(r);
  if (auto* r = body.rigid()) dynamics_->removeRigidBody(r);
  else dynamics_->removeCollisionObject(body.object.get());
  body.inWorld = false;
}

btTransform BulletWorld::BodyTransform(const Body& body) const {
  const Transform& t = body.owner().transform();
  const glm::quat rot = t.rotation();
  glm::vec3 pos = t.position();
  if (body.kind == BodyKind::Rigid) pos += rot * body.centerOfMass;
  return btTransform(ToBt(rot), ToBt(pos));
}

btTransform BulletWorld::PartLocal(const Body& body, const Part& part) const {
  if (body.kind != BodyKind::Rigid) return btTransform(btQuaternion::getIdentity(), ToBt(part.key.center));
  const Transform& rt = body.rigidbody->transform();
  const Transform& ct = *part.transform;
  const glm::quat inv = glm::inverse(rt.rotation());
  const glm::quat colRot = ct.rotation();
  const glm::vec3 world = ct.position() + colRot * part.key.center;
  const glm::vec3 local = inv * (world - rt.position()) - body.centerOfMass;
  return btTransform(ToBt(inv * colRot), ToBt(local));
}

void BulletWorld::BuildShape(Body& body) {
  RemoveFromWorld(body);
  auto oldCompound = std::move(body.compound);
  auto oldArray = std::move(body.meshArray);
  for (auto& shape : body.shapes) retired_.push_back(std::move(shape));  // until the new shape is set
  body.shapes.clear();
  body.object->setCollisionShape(nullptr);
  if (body.kind == BodyKind::Rigid) body.centerOfMass = body.rigidbody->centerOfMass;

  Collider* first = body.parts.empty() ? nullptr : body.parts.front().collider;
  if (body.kind != BodyKind::Rigid && first->shapeKind() == ShapeKind::Mesh) {
    auto& mesh = static_cast<MeshCollider&>(*first);
    if (!mesh.empty()) {
      body.meshVertices.clear();
      for (const glm::vec3& v : mesh.vertices()) body.meshVertices.insert(body.meshVertices.end(), {v.x, v.y, v.z});
      body.meshIndices.assign(mesh.indices().begin(), mesh.indices().end());
      body.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(body.meshIndices.size() / 3), body.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(mesh.vertices().size()), body.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
      auto shape = std::make_unique<btBvhTriangleMeshShape>(body.meshArray.get(), true);
      shape->setLocalScaling(ToBt(body.parts.front().key.dims));
      body.object->setCollisionShape(shape.get());
      body.shapes.push_back(std::move(shape));
    }
  } else if (!body.parts.empty() || body.kind == BodyKind::Rigid) {
    // A rigid body whose colliders are all off still moves (an empty compound touches nothing).
    const Part* only = body.parts.empty() ? nullptr : &body.parts.front();
    // A lone collider at the body's origin needs no compound around it; a dynamic body keeps one,
    // because its inertia comes from the compound and must not change with this choice.
    const bool plain = only && body.parts.size() == 1 && only->key.center == glm::vec3(0.0f) &&
                       (body.kind != BodyKind::Rigid ||
                        (body.rigidbody->isKinematic && only->object == body.ownerObject &&
                         body.centerOfMass == glm::vec3(0.0f)));
    if (plain) {
      auto shape = MakePrimitive(only->collider->shapeKind(), only->key);
      body.parts.front().version = only->transform->version();
      body.object->setCollisionShape(shape.get());
      body.shapes.push_back(std::move(shape));
    } else {
      body.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.parts.size()));
      for (Part& p : body.parts) {
        auto shape = MakePrimitive(p.collider->shapeKind(), p.key);
        body.compound->addChildShape(PartLocal(body, p), shape.get());
        p.version = p.transform->version();
        body.shapes.push_back(std::move(shape));
      }
      body.object->setCollisionShape(body.compound.get());
    }
  }

  if (body.kind != BodyKind::Rigid) {
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (body.kind == BodyKind::Follower) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (first && first->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.object->setCollisionFlags(flags);
    body.object->forceActivationState(body.kind == BodyKind::Static ? kResting : DISABLE_DEACTIVATION);
    body.awake = false;
  }
  body.object->setWorldTransform(BodyTransform(body));
  body.object->setInterpolationWorldTransform(body.object->getWorldTransform());
  body.placedRotationKnown = false;
  if (auto* r = body.rigid()) {
    ApplyRigidSettings(body);
    r->setInterpolationLinearVelocity(r->getLinearVelocity());
  }
  body.rebuild = false;
  retired_.clear();
  AddToWorld(body);
}

void BulletWorld::ApplyRigidSettings(Body& body) {
  const Rigidbody& rb = *body.rigidbody;
  btRigidBody& r = *body.rigid();
  body.kinematic = rb.isKinematic;
  body.centerOfMass = rb.centerOfMass;
  body.mass = rb.mass;
  body.constraints = rb.constraints;
  body.useGravity = rb.useGravity;
  int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.isKinematic) {
    r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    r.setMassProps(0.0f, btVector3(0, 0, 0));
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    r.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    r.setCollisionFlags(flags);
    const float m = std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (r.getCollisionShape()) r.getCollisionShape()->calculateLocalInertia(m, inertia);
    // Without colliders the shape has no extent: turn like a ball of radius 0.5.
    if (inertia.isZero()) inertia.setValue(0.1f * m, 0.1f * m, 0.1f * m);
    r.setMassProps(m, inertia);
    if (r.getActivationState() == DISABLE_DEACTIVATION) r.forceActivationState(ACTIVE_TAG);
  }
  const int c = rb.constraints;
  auto free = [c](int bit) { return (c & bit) ? 0.0f : 1.0f; };
  r.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                              free(RigidbodyConstraints::FreezePositionZ)));
  r.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                               free(RigidbodyConstraints::FreezeRotationZ)));
  // A frozen axis holds still. Bullet's factors only scale what forces and impulses add, so a body
  // frozen while moving would go on drifting on that axis at its old speed: that speed goes here.
  r.setLinearVelocity(r.getLinearVelocity() * r.getLinearFactor());
  r.setAngularVelocity(r.getAngularVelocity() * r.getAngularFactor());
  r.setFlags(rb.useGravity ? (r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (r.getFlags() | BT_DISABLE_WORLD_GRAVITY));
  r.setGravity(rb.useGravity && !rb.isKinematic ? dynamics_->getGravity() : btVector3(0, 0, 0));
  r.setDamping(0.0f, 0.0f);  // drag is applied by Step, with the usual 1 / (1 + drag dt) rule
  r.updateInertiaTensor();
}

// ---- keeping Bullet in step --------------------------------------------------------------------------

void BulletWorld::SyncBody(Body& body, bool versionsFresh) {
  Object& owner = body.owner();
  if (owner.layer() != body.layer) {
    body.layer = owner.layer();
    if (body.inWorld) {
      RemoveFromWorld(body);
      AddToWorld(body);
    }
  }
  if (body.kind == BodyKind::Rigid) {
    const Rigidbody& rb = *body.rigidbody;
    if (rb.isKinematic != body.kinematic || rb.centerOfMass != body.centerOfMass) body.rebuild = true;
    else if (rb.mass != body.mass || rb.constraints != body.constraints || rb.useGravity != body.useGravity)
      ApplyRigidSettings(body);
  }
  std::uint64_t version = ~std::uint64_t{0};
  bool ownerSeen = false;
  for (Part& p : body.parts) {
    // The shape only changes with the scale (read when the transform changed) or a field (each
    // setter bumps the collider's revision).
    const Transform& ct = *p.transform;
    const std::uint64_t v = versionsFresh ? p.checkedVersion : ct.version();
    if (v != p.scaleVersion) {
      p.scaleVersion = v;
      if (const glm::vec3 scale = ct.lossyScale(); scale != p.scale) {
        p.scale = scale;
        p.revision = ~std::uint64_t{0};
      }
    }
    if (const std::uint64_t revision = p.collider->revision(); revision != p.revision) {
      p.revision = revision;
      const ShapeKey key = p.collider->Key(p.scale);
      if (!(key == p.key)) {
        p.key = key;
        body.rebuild = true;
      }
    }
    if (!ownerSeen && p.object == &owner) {
      version = v;
      ownerSeen = true;
    }
  }
  if (!ownerSeen) version = owner.transform().version();
  if (body.rebuild) {
    BuildShape(body);
    body.syncedVersion = version;
    return;
  }
  if (body.kind == BodyKind::Rigid && body.compound) {
    // Colliders on child objects may move against the body.
    for (std::size_t i = 0; i < body.parts.size(); ++i) {
      Part& p = body.parts[i];
      if (p.object == &owner) continue;
      const std::uint64_t v = versionsFresh ? p.checkedVersion : p.transform->version();
      if (v == p.version) continue;
      p.version = v;
      body.compound->updateChildTransform(static_cast<int>(i), PartLocal(body, p), true);
    }
  }
  if (version == body.syncedVersion) return;
  body.syncedVersion = version;
  btRigidBody* r = body.rigid();
  btTransform placed;
  if (r && !body.kinematic) {
    placed = BodyTransform(body);
  } else {
    // Only Bullet's basis from a turned rotation costs: moving obstacles mostly keep theirs.
    const Transform& t = body.owner().transform();
    const glm::quat rot = t.rotation();
    placed = body.object->getWorldTransform();
    if (!body.placedRotationKnown || rot != body.placedRotation) {
      placed.setRotation(ToBt(rot));
      body.placedRotation = rot;
      body.placedRotationKnown = true;
    }
    placed.setOrigin(ToBt(r ? t.position() + rot * body.centerOfMass : t.position()));
  }
  body.object->setWorldTransform(placed);
  if (r && !body.kinematic) {
    // A dynamic body moved by code: a teleport, no velocity from it.
    r->setInterpolationWorldTransform(placed);
    r->activate(true);
  } else if (!r) {
    body.object->setInterpolationWorldTransform(placed);
    Wake(body);
  }
  // Kinematic bodies keep their previous interpolation transform: Bullet turns the move into a
  // velocity, so what they push feels their motion.
  if (body.inWorld) dynamics_->updateSingleAabb(body.object.get());
}

void BulletWorld::Sync() {
  // The moving bodies and the changed static ones, in the order they joined the world (as a walk
  // over every body would meet them). Each part's transform version is read once, for its binding
  // and its placement; colliders whose rigid body changed move to their new body after the pass.
  std::swap(dirty_, syncing_);
  for (Body* b : syncing_) b->dirty = false;
  const auto byOrder = [](const Body* a, const Body* b) { return a->order < b->order; };
  if (!std::is_sorted(syncing_.begin(), syncing_.end(), byOrder)) std::sort(syncing_.begin(), syncing_.end(), byOrder);
  rebind_.clear();
  std::size_t m = 0, d = 0;
  while (m < moving_.size() || d < syncing_.size()) {
    const bool takeMoving = d == syncing_.size() || (m < moving_.size() && moving_[m]->order < syncing_[d]->order);
    Body& body = takeMoving ? *moving_[m++] : *syncing_[d++];
    CheckBinding(body, false, rebind_);
    SyncBody(body, true);
  }
  syncing_.clear();
  syncedHierarchyVersion_ = world_.hierarchyVersion();
  Rebind(rebind_);
  movingChanged_ = false;
  syncedGlobalVersion_ = world_.transformVersion();
}

void BulletWorld::SyncIfChanged() {
  if (!dirty_.empty() || movingChanged_ || world_.transformVersion() != syncedGlobalVersion_) Sync();
}

void BulletWorld::MarkChanged(Body& body) {
  if (body.kind != BodyKind::Static) {
    movingChanged_ = true;
    return;
  }
  if (body.dirty) return;
  body.dirty = true;
  dirty_.push_back(&body);
}

void BulletWorld::TransformChanged(Transform& t) {
  // By registered type, not dynamic_cast: moving obstacles send a notice every step. The first
  // component is the transform itself.
  const TypeInfo& colliderType = TypeOf<Collider>();
  const auto& components = t.object().components();
  for (std::size_t i = 1; i < components.size(); ++i)
    if (const auto& component = components[i]; component->GetType().IsA(colliderType))
      if (Body* b = static_cast<Collider&>(*component).body_; b && b->kind == BodyKind::Static) MarkChanged(*b);
}

void BulletWorld::LayerChanged(Object& o) {
  const TypeInfo& colliderType = TypeOf<Collider>();
  const TypeInfo& rigidbodyType = TypeOf<Rigidbody>();
  for (const auto& component : o.components()) {
    const TypeInfo& type = component->GetType();
    Body* b = nullptr;
    if (type.IsA(colliderType)) b = static_cast<Collider&>(*component).body_;
    else if (type.IsA(rigidbodyType)) b = static_cast<Rigidbody&>(*component).body_;
    if (b) MarkChanged(*b);
  }
}

void BulletWorld::ColliderChanged(Collider& c) {
  if (c.body_ && c.body_->world) c.body_->world->MarkChanged(*c.body_);
}

void BulletWorld::Step(float dt) {
  lastStep_ = dt;
  for (Body* b : rigidBodies_) {
    btRigidBody* r = b->rigid();
    if (r) b->velocityBeforeStep = ToGlm(r->getLinearVelocity());
    if (!r || b->kinematic || !b->inWorld || !r->isActive()) continue;
    const Rigidbody& rb = *b->rigidbody;
    if (rb.drag > 0.0f) r->setLinearVelocity(r->getLinearVelocity() / (1.0f + rb.drag * dt));
    if (rb.angularDrag > 0.0f) r->setAngularVelocity(r->getAngularVelocity() / (1.0f + rb.angularDrag * dt));
  }
  joints_->Sync();
  dynamics_->stepSimulation(dt, 0, dt);
  for (Body* b : awake_) {
    b->object->forceActivationState(kResting);
    b->awake = false;
  }
  awake_.clear();
}

void BulletWorld::WriteBack() {
  for (Body* b : rigidBodies_) {
    btRigidBody* r = b->rigid();
    if (!r || b->kinematic || !b->inWorld || !r->isActive()) continue;
    Transform& t = b->rigidbody->transform();
    const btTransform& w = r->getWorldTransform();
    const glm::quat rot = ToGlm(w.getRotation());
    t.SetPosition(ToGlm(w.getOrigin()) - rot * b->centerOfMass);
    t.SetRotation(rot);
    b->syncedVersion = t.version();
  }
}

}  // namespace Engine::Physics::detail
