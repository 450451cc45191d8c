#pragma once
// Internal: the Bullet constraints behind the Joint components. A constraint is made when both of
// its bodies are in the world and remade when either body was replaced; it is removed before a
// body it holds goes away.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Fwd.h"

namespace Engine::Physics::detail {

class JointSet {
 public:
  using Resolve = btRigidBody* (*)(const Rigidbody*);

  JointSet(btDiscreteDynamicsWorld& dynamics, Resolve resolve) : dynamics_(dynamics), resolve_(resolve) {}
  ~JointSet();
  JointSet(const JointSet&) = delete;
  JointSet& operator=(const JointSet&) = delete;

  void Add(Joint& joint);
  void Remove(Joint& joint);
  // Before each step: constraints for joints whose bodies appeared or changed.
  void Sync();
  // Before a Bullet body is destroyed or leaves the world.
  void ForgetBody(const btRigidBody* body);
  void Clear();

 private:
  struct Entry {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    const btRigidBody* a = nullptr;
    const btRigidBody* b = nullptr;
  };
  void Drop(Entry& e);
  void Build(Entry& e, btRigidBody& a, btRigidBody& b);

  btDiscreteDynamicsWorld& dynamics_;
  Resolve resolve_;
  std::vector<Entry> entries_;
};

}  // namespace Engine::Physics::detail
