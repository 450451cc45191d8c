#pragma once
// The physics benchmarks' scene at the sizes of a race: a track of boxes with 1 unit gaps,
// obstacles along it (every fourth a trigger), three kinematic runners.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Bench {

using Engine::Physics::BoxCollider;
using Engine::Physics::PhysicsWorld;

struct Track {
  Engine::World world;
  PhysicsWorld& physics;
  std::vector<Engine::Object*> runners;
  std::vector<Engine::Object*> obstacles;

  explicit Track(int boxes) : physics(world.AddSubsystem<PhysicsWorld>(world)) {
    world.SetLayerName(8, "Ground");
    world.SetLayerName(9, "Interactable");
    world.SetLayerName(10, "Character");
    Engine::Object& root = world.CreateObject("track");
    for (int i = 0; i < boxes; ++i) {
      Engine::Object& o = world.CreateObject("block", &root.transform());
      o.SetLayer(8);
      o.transform().SetPosition({0, 0, 5.0f * static_cast<float>(i)});
      o.AddComponent<BoxCollider>().SetSize({10, 1, 4});  // 1 unit gaps between blocks
    }
  }

  void AddObstacles(int count) {
    for (int i = 0; i < count; ++i) {
      Engine::Object& o = world.CreateObject("obstacle");
      o.SetLayer(9);
      o.transform().SetPosition({static_cast<float>(i % 3 - 1) * 3.0f, 1.5f, 4.0f * static_cast<float>(i)});
      auto& box = o.AddComponent<BoxCollider>();
      box.SetSize({1, 2, 1});
      box.SetTrigger(i % 4 == 0);
      obstacles.push_back(&o);
    }
  }

  // One fixed step: the runners at z, every other obstacle lifted by 0.01 z (cyclers, tweens).
  void Step(float z) {
    for (Engine::Object* r : runners) {
      const glm::vec3 p = r->transform().position();
      r->transform().SetPosition({p.x, p.y, z});
    }
    for (std::size_t i = 0; i < obstacles.size(); i += 2) {
      const glm::vec3 p = obstacles[i]->transform().position();
      obstacles[i]->transform().SetPosition({p.x, 1.5f + 0.01f * z, p.z});
    }
    physics.FixedStep(world);
  }

  void AddRunners() {
    for (int i = 0; i < 3; ++i) {
      Engine::Object& o = world.CreateObject("runner");
      o.SetLayer(10);
      o.transform().SetPosition({static_cast<float>(i - 1) * 4.0f, 1.5f, 0});
      o.AddComponent<Engine::Physics::Rigidbody>().isKinematic = true;
      o.AddComponent<BoxCollider>().SetSize({0.8f, 2, 0.8f});
      runners.push_back(&o);
    }
  }
};

}  // namespace Bench
