#pragma once
// The runner's pole holder: decides when a new pole may be taken, holds it, moves it with the
// runner and passes on the runner's orders: run, plant and drop.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/RaycastHit.h"
#include "framework/scene/Node.h"

namespace Kestro::Application::Entities {

class Stick;

class StickSpawner : public Kestro::Entities::Node {
  KESTRO_REFLECTED(StickSpawner)

 public:
  static constexpr float raycastDistance = 7.0f;
  static constexpr float surfaceAngleAllowedMin = 45.0f;  // not read by any rule
  static constexpr const char* groundLayerName = "Ground";
  static constexpr const char* obstacleLayerName = "Interactable";

  Stick* currentStick = nullptr;

  // Takes a pole from its pool unless one is held or the way ahead is blocked (unless forced).
  void SpawnStick(bool forced);
  void StickRunBehaviour();
  void StickJump();
  // Drops the held pole as a ragdoll; the spawner holds none afterwards.
  void ReleaseStick();
  // Back to its pool at once; the spawner holds none afterwards.
  void Reset();
  virtual void UpdateStickPosition();
  // A box (half extents 0.5, 0.8, 0.5) swept 7 ahead meets nothing on "Ground" or "Interactable"
  // that blocks a pole: ground, solid colliders and obstacles' trigger volumes do; the trigger
  // volumes of pick-ups and markers (coins, rings, boards, the bot and tutorial triggers) do not.
  virtual bool IsSpawnAllowed();
  // The same sweep from `from`, a position of this spawner, without recording the hit: whether a
  // pole would be allowed there (a respawn point is chosen with it).
  bool IsSpawnAllowedAt(const glm::vec3& from);
  const Engine::Physics::RaycastHit& GetLastHit() const { return hit; }

 private:
  // Whether currentStick still exists: when the world is torn down the pole may go before its
  // runner, whose dispose then resets this spawner.
  bool HoldsLiveStick() const;
  std::uint64_t currentStickId_ = 0;

 public:

  void Awake() override;

 protected:
  Engine::Physics::RaycastHit hit;

 private:
  std::optional<Engine::Physics::RaycastHit> FindBlockingHit(const glm::vec3& from);

  int mask_ = 0;
  std::vector<Engine::Physics::RaycastHit> sweepHits_;  // kept: the sweep runs every frame without a pole
};

}  // namespace Kestro::Application::Entities
