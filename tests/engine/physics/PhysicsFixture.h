/*
 * Gives physics tests a live scene to fill, advance and inspect. Box makes a collider without a
 * Rigidbody, while Body makes one with a Rigidbody and a ContactRecorder. Step then runs the world
 * frame by frame, the contact callbacks land in the recorder as strings, and tests read them back
 * through Log and Count.
 */
#pragma once
// A real world with the physics subsystem, one fixed step per Step(), and a component that records
// the contact calls it receives.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace PhysicsTests {

class ContactRecorder : public Engine::Behaviour {
  KESTRO_REFLECTED(ContactRecorder)

 public:
  std::vector<std::string> calls;  // "CollisionEnter:Other", "TriggerStay:Other", ...
  // Filled by Record alone, so trigger calls add nothing here and an index need not match the one
  // in calls.
  std::vector<Engine::Physics::Collision> collisions;

  void OnCollisionEnter(const Engine::Physics::Collision& c) override { Record("CollisionEnter", c); }
  void OnCollisionExit(const Engine::Physics::Collision& c) override { Record("CollisionExit", c); }
  void OnTriggerEnter(Engine::Physics::Collider& c) override { calls.push_back("TriggerEnter:" + c.name()); }
  void OnTriggerStay(Engine::Physics::Collider& c) override { calls.push_back("TriggerStay:" + c.name()); }
  void OnTriggerExit(Engine::Physics::Collider& c) override { calls.push_back("TriggerExit:" + c.name()); }

  // Compares whole strings: kind and name must both match, so "TriggerEnter:zone" leaves out
  // "TriggerStay:zone".
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }

 private:
  void Record(const char* kind, const Engine::Physics::Collision& c) {
    calls.push_back(std::string(kind) + ":" + c.collider->name());
    collisions.push_back(c);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : physics(world.AddSubsystem<Engine::Physics::PhysicsWorld>(world)) {
    // Equal to the frame time that Step passes, which keeps frames and fixed steps one to one:
    // Step(50) is one second.
    world.time().fixedDeltaTime = 0.02f;
  }

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) world.Frame(0.02f);
  }

  Engine::Object& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, int layer = 0,
                      bool trigger = false) {
    Engine::Object& o = world.CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(position);
    auto& box = o.AddComponent<Engine::Physics::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
  }

  // A body of the given kind with a unit box (or a sphere of radius 0.5), recording its contacts.
  Engine::Object& Body(const std::string& name, const glm::vec3& position, bool kinematic, bool sphere = false) {
    Engine::Object& o = world.CreateObject(name);
    o.transform().SetPosition(position);
    auto& rb = o.AddComponent<Engine::Physics::Rigidbody>();
    rb.isKinematic = kinematic;
    if (sphere) o.AddComponent<Engine::Physics::SphereCollider>();
    else o.AddComponent<Engine::Physics::BoxCollider>();
    o.AddComponent<ContactRecorder>();
    return o;
  }

  // Dereferences without a check, so an object from Box needs a ContactRecorder added first.
  static ContactRecorder& Log(Engine::Object& o) { return *o.GetComponent<ContactRecorder>(); }

  // Must stay declared before physics, whose initialiser already uses it; members are built in
  // declaration order.
  Engine::World world;
  Engine::Physics::PhysicsWorld& physics;
};

}  // namespace PhysicsTests
