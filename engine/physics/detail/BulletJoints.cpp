/*
 * Keeps one entry per registered joint and makes, replaces or removes its Bullet constraint as the
 * bodies on either side come and go. Sync compares the bodies a joint resolves to now with those
 * stored in its entry and calls Build when they differ; Drop undoes that. A constraint refers to
 * both bodies, so ForgetBody has to run before either is destroyed.
 */
#include "engine/physics/detail/BulletJoints.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/core/Object.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletWorld.h"

namespace Engine::Physics::detail {

JointSet::~JointSet() { Clear(); }

void JointSet::Add(Joint& joint) {
  // Adding a joint twice has no effect, so it cannot get two constraints.
  for (const Entry& e : entries_)
    if (e.joint == &joint) return;
  Entry e;
  e.joint = &joint;
  entries_.push_back(std::move(e));
}

void JointSet::Remove(Joint& joint) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.joint == &joint; });
  if (it == entries_.end()) return;
  Drop(*it);
  entries_.erase(it);
}

void JointSet::Drop(Entry& e) {
  // The world holds a plain pointer, so the constraint must leave it before being freed.
  if (e.constraint) dynamics_.removeConstraint(e.constraint.get());
  e.constraint.reset();
  e.a = e.b = nullptr;
  // Writes to the joint, which must therefore outlive its entry.
  e.joint->connected_ = false;
}

void JointSet::Clear() {
  for (Entry& e : entries_) Drop(e);
  entries_.clear();
}

void JointSet::ForgetBody(const btRigidBody* body) {
  // The entry itself stays, so a later Sync can build the constraint again.
  for (Entry& e : entries_)
    if (e.constraint && (e.a == body || e.b == body)) Drop(e);
}

void JointSet::Sync() {
  for (Entry& e : entries_) {
    btRigidBody* a = resolve_(e.joint->GetComponent<Rigidbody>());
    btRigidBody* b = resolve_(e.joint->connectedBody);
    if (!a || !b || !a->isInWorld() || !b->isInWorld()) {
      if (e.constraint) Drop(e);
      continue;
    }
    if (e.constraint && e.a == a && e.b == b) continue;
    if (e.constraint) Drop(e);
    Build(e, *a, *b);
  }
}

void JointSet::Build(Entry& e, btRigidBody& a, btRigidBody& b) {
  const Joint& j = *e.joint;
  const Rigidbody* ra = j.GetComponent<Rigidbody>();
  // Bullet bodies sit at the centre of mass; the anchors are given from the object's origin.
  const btVector3 pivotA = ToBt(j.anchor - ra->centerOfMass);
  const btVector3 pivotB = ToBt(j.connectedAnchor - j.connectedBody->centerOfMass);
  // Without springs a ball joint pins the two anchors together and leaves rotation free.
  if (j.spring <= 0.0f && j.angularSpring <= 0.0f) {
    e.constraint = std::make_unique<btPoint2PointConstraint>(a, b, pivotA, pivotB);
  } else {
    // The frames coincide now: the rest pose is the pose the bodies have when joined.
    const btQuaternion rel = b.getWorldTransform().getRotation().inverse() * a.getWorldTransform().getRotation();
    btTransform frameA(btQuaternion::getIdentity(), pivotA);
    // B's rotation times rel equals A's rotation, so both frames have the same world orientation
    // at this moment.
    btTransform frameB(rel, pivotB);
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB);
    // An inverse mass of 0 marks an immovable body; 1 stands in for its mass.
    const float massA = a.getInvMass() > 0 ? 1.0f / a.getInvMass() : 1.0f;
    const float massB = b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 1.0f;
    const float mass = std::min(massA, massB);
    for (int i = 0; i < 3; ++i) {
      if (j.spring > 0.0f) {
        c->setLimit(i, 1.0f, 0.0f);  // free, held by the spring
        c->enableSpring(i, true);
        c->setStiffness(i, j.spring, false);
        // A damper of 1 is critical damping. Spring 100, mass 4 and damper 0.5 give 2 * 0.5 * 20 =
        // 20.
        c->setDamping(i, 2.0f * j.damper * std::sqrt(j.spring * mass), false);
      } else {
        c->setLimit(i, 0.0f, 0.0f);
      }
      const int r = i + 3;
      // Axes 3 to 5 are rotations; a lower limit above the upper one frees an axis.
      c->setLimit(r, 1.0f, 0.0f);
      if (j.angularSpring > 0.0f) {
        c->enableSpring(r, true);
        c->setStiffness(r, j.angularSpring);
        c->setDamping(r, 2.0f * j.damper * std::sqrt(j.angularSpring * mass));
      }
    }
    c->setEquilibriumPoint();
    e.constraint = std::move(c);
  }
  // The flag turns off collisions between the two joined bodies.
  dynamics_.addConstraint(e.constraint.get(), true);
  e.a = &a;
  e.b = &b;
  e.joint->connected_ = true;
}

}  // namespace Engine::Physics::detail
