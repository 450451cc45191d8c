#include "game/runners/pole/StickSpawner.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/Events.h"
#include "game/generation/obstacles/ObstacleBase.h"
#include "game/runners/Character.h"
#include "game/runners/pole/Stick.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(StickSpawner, "Kestro.Application.Entities.StickSpawner", Kestro::Entities::Node)
void StickSpawner::Reflect(Engine::TypeBuilder<StickSpawner>&) {}

void StickSpawner::Awake() {
  Node::Awake();
  mask_ = world().GetMask({groundLayerName, obstacleLayerName});
  sweepHits_.reserve(32);
}

void StickSpawner::SpawnStick(bool forced) {
  if (!forced && (currentStick || !IsSpawnAllowed())) return;
  Stick& stick = Kestro::Managers::PoolsManager::CreateElement<Stick>();
  currentStick = &stick;
  currentStickId_ = stick.GetInstanceId();
  Character* runner = GetComponentInParent<Character>();
  // The tip goes 1 above what the clearance cast met. A clear cast meets nothing, and its empty
  // record's y of 0 would put the tip at height 1 whatever the track's height (out of reach of the
  // ground on a track below 0, so the pole could never be planted): then it is 1 above the runner's feet.
  const float base = hit.collider ? hit.point.y : (runner ? runner->transform().position().y : 0.0f);
  if (runner) stick.BindToCharacter(*runner, base + 1.0f);
  stick.SetStickPosition(transform().position());
  Events::CharacterStickSpawned().Call(runner);
}

namespace {
// A trigger volume blocks a pole only when it is an obstacle's (a laser's beam, say). The volumes
// of pick-ups and markers are no wall: counting them kept a runner that came back in front of a
// bot-jump or tutorial trigger without a pole until it had run past the obstacle itself.
bool BlocksPole(const Engine::Physics::RaycastHit& hit) {
  if (!hit.collider) return false;
  if (!hit.collider->isTrigger()) return true;
  return hit.collider->GetComponentInParent<Generation::ObstacleBase>() != nullptr;
}
}  // namespace

std::optional<Engine::Physics::RaycastHit> StickSpawner::FindBlockingHit(const glm::vec3& from) {
  auto* physics = world().GetSubsystem<Engine::Physics::PhysicsWorld>();
  if (!physics) return Engine::Physics::RaycastHit{};
  physics->BoxCastAll(from, glm::vec3(0.5f, 0.8f, 0.5f), glm::vec3(0, 0, 1), sweepHits_, glm::quat(1, 0, 0, 0),
                      raycastDistance, mask_, Engine::Physics::QueryTriggers::Collide);
  // Nearest first: the first that blocks is the nearest that blocks.
  for (const Engine::Physics::RaycastHit& h : sweepHits_)
    if (BlocksPole(h)) return h;
  return std::nullopt;
}

bool StickSpawner::IsSpawnAllowed() {
  const auto found = FindBlockingHit(transform().position());
  hit = found ? *found : Engine::Physics::RaycastHit{};
  return !found.has_value();
}

bool StickSpawner::IsSpawnAllowedAt(const glm::vec3& from) { return !FindBlockingHit(from).has_value(); }

void StickSpawner::StickRunBehaviour() {
  if (currentStick) currentStick->RunBehaviour();
}

void StickSpawner::StickJump() {
  if (currentStick) currentStick->Jump();
}

bool StickSpawner::HoldsLiveStick() const {
  return currentStick && world().FindComponentById(currentStickId_) == currentStick && !currentStick->IsDestroyed();
}

void StickSpawner::ReleaseStick() {
  if (!HoldsLiveStick()) {
    currentStick = nullptr;
    return;
  }
  Stick* stick = currentStick;
  currentStick = nullptr;
  stick->ReleaseStick();
}

void StickSpawner::Reset() {
  if (!HoldsLiveStick()) {
    currentStick = nullptr;
    return;
  }
  Stick* stick = currentStick;
  currentStick = nullptr;
  stick->linkedCharacter = nullptr;
  stick->Destroy();
}

void StickSpawner::UpdateStickPosition() {
  if (currentStick) currentStick->SetStickPosition(transform().position());
}

}  // namespace Kestro::Application::Entities
