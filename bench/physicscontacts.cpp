// The physics step's per-frame bookkeeping with pairs that touch, as in a race: runners standing
// on the ground, inside a long trigger (a stay every step) and passing through obstacles (enters
// and exits); and box colliders switched off and on as pooled track pieces are when they are laid.
// Each reports heap allocations per iteration: operator new ("allocs/...", which includes what
// the physics library's pools take from the system) and, separately, the blocks the physics library
// asked its pools for ("bulletRequests/...", served from freed blocks when nothing new is fetched).
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace benchphysicscontacts {

long BulletRequests() { return static_cast<long>(Engine::Physics::PhysicsWorld::libraryMemory().requests); }

// Counts the contact calls it gets (and reads what a collision reports), allocating nothing.
class ContactCounter : public Engine::Behaviour {
  KESTRO_REFLECTED(ContactCounter)

 public:
  long enters = 0, exits = 0, stays = 0, points = 0;
  void OnCollisionEnter(const Engine::Physics::Collision& c) override {
    ++enters;
    points += c.contactCount();
  }
  void OnCollisionExit(const Engine::Physics::Collision&) override { ++exits; }
  void OnTriggerEnter(Engine::Physics::Collider&) override { ++enters; }
  void OnTriggerStay(Engine::Physics::Collider&) override { ++stays; }
  void OnTriggerExit(Engine::Physics::Collider&) override { ++exits; }
};

}  // namespace benchphysicscontacts

KESTRO_TYPE(benchphysicscontacts::ContactCounter, "Bench.PhysicsContacts.ContactCounter", Engine::Behaviour)
void benchphysicscontacts::ContactCounter::Reflect(Engine::TypeBuilder<ContactCounter>&) {}

namespace benchphysicscontacts {
namespace {

using Engine::Physics::BoxCollider;
using Engine::Physics::PhysicsWorld;

constexpr int kGround = 8, kInteractable = 9, kCharacter = 10;

struct TouchingScene {
  Engine::World world;
  PhysicsWorld& physics;
  std::vector<Engine::Object*> runners;
  std::vector<ContactCounter*> counters;

  TouchingScene() : physics(world.AddSubsystem<PhysicsWorld>(world)) {
    world.time().fixedDeltaTime = 0.02f;
    Box("ground", kGround, {0, -0.5f, 100}, {14, 1, 220}, false);  // runners stand on it (y = 0)
    Box("zone", kInteractable, {0, 1, 100}, {14, 2, 220}, true);    // a trigger they stay inside
    // Obstacles in each lane, every 6 units: the runners pass through them (kinematic, no push).
    for (int i = 0; i < 30; ++i)
      for (float x : {-4.0f, 0.0f, 4.0f}) Box("obstacle", kInteractable, {x, 1, 6.0f * static_cast<float>(i)}, {1, 2, 1}, false);
    for (float x : {-4.0f, 0.0f, 4.0f}) {
      Engine::Object& r = world.CreateObject("runner");
      r.SetLayer(kCharacter);
      r.transform().SetPosition({x, 1.0f, 0});
      r.AddComponent<Engine::Physics::Rigidbody>().isKinematic = true;
      r.AddComponent<BoxCollider>().SetSize({0.8f, 2.0f, 0.8f});
      counters.push_back(&r.AddComponent<ContactCounter>());
      runners.push_back(&r);
    }
  }

  Engine::Object& Box(const char* name, int layer, glm::vec3 at, glm::vec3 size, bool trigger) {
    Engine::Object& o = world.CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
  }

  void Step() {
    for (Engine::Object* r : runners) {
      glm::vec3 p = r->transform().position();
      p.z = p.z > 180.0f ? 0.0f : p.z + 0.11f;
      r->transform().SetPosition(p);
    }
    physics.FixedStep(world);
  }
};

void BM_FixedStepTouchingPairs(benchmark::State& state) {
  TouchingScene scene;
  for (int i = 0; i < 2000; ++i) scene.Step();  // past a full lap: every buffer has grown
  long allocations = 0, bullet = 0, frames = 0, contacts = 0;
  for (auto _ : state) {
    const long before = KestroBench::AllocationCount();
    const long bulletBefore = BulletRequests();
    scene.Step();
    allocations += KestroBench::AllocationCount() - before;
    bullet += BulletRequests() - bulletBefore;
    contacts += static_cast<long>(scene.physics.contactCount());
    ++frames;
  }
  long enters = 0, stays = 0, exits = 0;
  for (const ContactCounter* c : scene.counters) {
    enters += c->enters;
    stays += c->stays;
    exits += c->exits;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["bulletRequests/frame"] = static_cast<double>(bullet) / static_cast<double>(frames);
  state.counters["contacts/frame"] = static_cast<double>(contacts) / static_cast<double>(frames);
  // Over the whole run, warm-up included: the scene really touches, enters and leaves.
  state.counters["enters"] = static_cast<double>(enters);
  state.counters["exits"] = static_cast<double>(exits);
  state.counters["stays"] = static_cast<double>(stays);
}
BENCHMARK(BM_FixedStepTouchingPairs)->Unit(benchmark::kMicrosecond);

// A laid block's 20 pooled pieces: their box colliders off, then on again (same size), one step.
void BM_BoxCollidersOffAndOn(benchmark::State& state) {
  TouchingScene scene;
  std::vector<BoxCollider*> pieces;
  for (int i = 0; i < 20; ++i) {
    Engine::Object& o = scene.Box("piece", kGround, {20, -0.5f, 7.6f * static_cast<float>(i)}, {14, 1, 7.6f}, false);
    pieces.push_back(o.GetComponent<BoxCollider>());
  }
  auto cycle = [&] {
    for (BoxCollider* b : pieces) b->SetEnabled(false);
    for (BoxCollider* b : pieces) {
      b->SetSize({14, 1, 7.6f});  // as a laid element sets its collider
      b->SetEnabled(true);
    }
    scene.Step();
  };
  for (int i = 0; i < 50; ++i) cycle();
  long allocations = 0, bullet = 0, cycles = 0;
  for (auto _ : state) {
    const long before = KestroBench::AllocationCount();
    const long bulletBefore = BulletRequests();
    cycle();
    allocations += KestroBench::AllocationCount() - before;
    bullet += BulletRequests() - bulletBefore;
    ++cycles;
  }
  state.counters["allocs/block"] = static_cast<double>(allocations) / static_cast<double>(cycles);
  state.counters["bulletRequests/block"] = static_cast<double>(bullet) / static_cast<double>(cycles);
}
BENCHMARK(BM_BoxCollidersOffAndOn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace benchphysicscontacts
