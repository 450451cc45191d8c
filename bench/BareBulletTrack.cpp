/*
 * Builds a Bullet world of static boxes, obstacles and kinematic runners, then moves, steps and
 * counts it on each call. The constructor makes the world first, then three shapes that the bodies
 * share, and registers each body with the world. Step places the movers from an absolute z, runs
 * one simulation step and recounts contacts_, so the count describes the latest step alone. The
 * world holds plain pointers to bodies owned by the vectors here, which is why the destructor
 * unregisters them first.
 */
#include "bench/BareBulletTrack.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

namespace Bench {

namespace {

// The engine's box: half extents, and a margin kept small against thin boxes.
std::unique_ptr<btBoxShape> Box(float x, float y, float z) {
  auto box = std::make_unique<btBoxShape>(btVector3(x * 0.5f, y * 0.5f, z * 0.5f));
  // The margin is a fifth of the smallest half extent, capped at 0.04. A side of 0.2 gives 0.02;
  // the boxes built below, with smallest sides of 0.8 or more, all reach the cap.
  box->setMargin(std::min(0.04f, std::min({x, y, z}) * 0.5f * 0.2f));
  return box;
}

constexpr float kContactOffset = 0.01f;  // as the engine's contact dispatch counts touching points

}  // namespace

BareBulletTrack::BareBulletTrack(int boxes, int obstacles) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
  world_->setForceUpdateAllAabbs(false);

  shapes_.push_back(Box(10, 1, 4));
  btCollisionShape& block = *shapes_.back();
  for (int i = 0; i < boxes; ++i) AddStatic(block, 0, 0, 5.0f * static_cast<float>(i), false);
  shapes_.push_back(Box(1, 2, 1));
  btCollisionShape& obstacle = *shapes_.back();
  // Obstacles cycle through x = -3, 0, 3 and sit 4 apart in z. Number 4 lands at x = 0, z = 16 and
  // is a trigger.
  for (int i = 0; i < obstacles; ++i)
    obstacles_.push_back(&AddStatic(obstacle, static_cast<float>(i % 3 - 1) * 3.0f, 1.5f, 4.0f * static_cast<float>(i),
                                    i % 4 == 0));
  shapes_.push_back(Box(0.8f, 2, 0.8f));
  btCollisionShape& runner = *shapes_.back();
  for (int i = 0; i < 3; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &runner);
    auto body = std::make_unique<btRigidBody>(info);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->forceActivationState(DISABLE_DEACTIVATION);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(static_cast<float>(i - 1) * 4.0f, 1.5f, 0)));
    // Bullet derives a kinematic body's velocity from its interpolation transform, so this must
    // match the start pose or the first step would see a jump from the origin.
    body->setInterpolationWorldTransform(body->getWorldTransform());
    // Runners pair with everything; static colliders never pair with each other.
    world_->addRigidBody(body.get(), btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
    runners_.push_back(std::move(body));
  }
}

BareBulletTrack::~BareBulletTrack() {
  // Bodies leave the world before member destruction frees them, because the world's own
  // destructor still walks the objects registered with it.
  for (auto& r : runners_) world_->removeRigidBody(r.get());
  for (auto& s : statics_) world_->removeCollisionObject(s.get());
}

btCollisionObject& BareBulletTrack::AddStatic(btCollisionShape& shape, float x, float y, float z, bool trigger) {
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(&shape);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  o->forceActivationState(DISABLE_DEACTIVATION);
  o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, y, z)));
  o->setInterpolationWorldTransform(o->getWorldTransform());
  world_->addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  statics_.push_back(std::move(o));
  return *statics_.back();
}

void BareBulletTrack::Step(float z, float dt) {
  for (auto& r : runners_) {
    btTransform t = r->getWorldTransform();
    t.getOrigin().setZ(z);
    r->setWorldTransform(t);  // kinematic: Bullet turns the move into a velocity
    world_->updateSingleAabb(r.get());
  }
  // Triggers have indexes divisible by 4, so they are all among these even-numbered movers.
  for (std::size_t i = 0; i < obstacles_.size(); i += 2) {
    btCollisionObject& o = *obstacles_[i];
    btTransform t = o.getWorldTransform();
    // The height is computed from the rest height and does not accumulate: z = 50 gives 2.0
    // however often it is set.
    t.getOrigin().setY(1.5f + 0.01f * z);
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    world_->updateSingleAabb(&o);
  }
  // Zero substeps makes Bullet take one step of exactly dt, with no time carried over to the next
  // call.
  world_->stepSimulation(dt, 0, dt);
  contacts_ = 0;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j)
      if (m->getContactPoint(j).getDistance() <= kContactOffset) {
        ++contacts_;
        break;
      }
  }
}

}  // namespace Bench
