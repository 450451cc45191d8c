// Death, respawn and the teleport back to the track.
#include <algorithm>
#include <optional>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RendererBase.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/scene/TweensManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/runners/Character.h"
#include "game/runners/effects/Effects.h"
#include "game/runners/pole/StickSpawner.h"

namespace Kestro::Application::Entities {

namespace {
// Straight down through the track at `back` behind `from`: ground or obstacles, never a trigger
// volume (a gap's volume would bring the runner back over the gap).
std::optional<Engine::Physics::RaycastHit> ProbeBehind(Engine::Physics::PhysicsWorld& physics, const glm::vec3& from,
                                                       float back, int mask) {
  return physics.Raycast(from + glm::vec3(0.0f, 500.0f, -back), glm::vec3(0, -1, 0), 999.0f, mask,
                         Engine::Physics::QueryTriggers::Ignore);
}

template <class T>
void Place(const glm::vec3& at) {
  Kestro::Managers::PoolsManager::CreateElement<T>([&at](T& e) { e.transform().SetPosition(at); });
}
}  // namespace

void Character::Die(DeathReason dieReason) {
  lastDieReason = dieReason;
  SwitchState<Dead>();
}

void Character::Resurrect() { isJumpAvailable = false; }

void Character::Dead::OnEnter(State*) {
  host->HideCrown();
  Events::CharacterDied().Call(host);
  const glm::vec3 position = host->transform().position();
  host->deathPosition = position;
  if (host->lastDieReason == DeathReason::Fall && host->diedInGap)
    host->deathPosition.z = std::min(position.z, host->deathGapStartZ);
  Character* owner = host;
  auto& tweens = Kestro::Managers::TweensManager::Library(host->world());
  host->respawnDelay.Kill();
  switch (host->lastDieReason) {
    case DeathReason::Fall:
      Events::CharacterDiedFromGap().Call(host);
      // The body stays visible and keeps falling (the late step) until the teleport.
      host->respawnDelay = tweens
                               .DelayedCall(1.0f,
                                            [owner] {
                                              owner->Warp(owner->ChooseRespawnPoint(owner->deathPosition));
                                              owner->currentSpeed.y = 0.0f;
                                              owner->Resurrect();
                                            })
                               .SetTarget(host)
                               .handle();
      host->isInGapTrigger = false;
      return;
    case DeathReason::Tesla:
      Events::CharacterDiedFromTesla().Call(host);
      Place<TeslaHitParticle>(position + glm::vec3(0, 1, 0));
      break;
    case DeathReason::Weapon:
      Events::CharacterDiedFromWeapon().Call(host);
      Place<CharacterMeat>(position);
      break;
    case DeathReason::Laser:
      Events::CharacterDiedFromLaser().Call(host);
      Place<CharacterMeat>(position);
      break;
  }
  host->SetBodyVisible(false);
  if (host->collider) host->collider->SetEnabled(false);
  Place<Gravestone>(position);
  if (host->stickSpawner) host->stickSpawner->ReleaseStick();
  host->respawnDelay = tweens.DelayedCall(1.0f, [owner] { owner->Warp(owner->ChooseRespawnPoint(owner->deathPosition)); })
                           .SetTarget(host)
                           .handle();
}

void Character::Warp(const glm::vec3& point) {
  if (collider) collider->SetEnabled(true);
  SetBodyVisible(true);
  zSpeedModification = 1.0f;
  currentSpeed = glm::vec3(0.0f);
  targetSpeedZ = 0.0f;
  transform().SetPosition(point);
  lastGroundY = point.y;
  // Back on the track it lands first: a jump on the way down carried it, with no pole, onto the
  // obstacle that had just killed it.
  isJumpAvailable = false;
  for (const auto& f : onWarped) f();
  ClearTrails();
  Events::CharacterWarped().Call(this);
  SwitchState<Fall>();
}

glm::vec3 Character::CalculateRespawnPoint() { return CalculateRespawnPoint(transform().position()); }

glm::vec3 Character::CalculateRespawnPoint(const glm::vec3& from) {
  const glm::vec3 p = from;
  const glm::vec3 offset = settings().characterRespawnBackwardOffset;
  const float oz = offset.z;
  const float oy = offset.y;
  float need = oz;
  float step = 0.0f;
  std::optional<Engine::Physics::RaycastHit> last;
  std::optional<glm::vec3> lastGood;
  bool probed = false;
  while (need < 2.0f * oz && step < need) {
    step += 2.5f;
    last = ProbeBehind(Physics(), p, step, respawnMask_);
    probed = true;
    if (!last || ObstacleOf(last->collider)) need = oz + step;
    else lastGood = last->point;
  }
  if (last) return last->point + glm::vec3(0.0f, oy, 0.0f);
  // The search ended on a probe that hit nothing: (0, oy, 0) would be off the track. The last
  // probe that found walkable ground behind the runner is used instead; when none did (a long
  // gap), the walk goes on back until one does.
  if (probed && lastGood) return *lastGood + glm::vec3(0.0f, oy, 0.0f);
  for (float back = step + 2.5f; back <= maxRespawnSearch; back += 2.5f) {
    const auto hit = ProbeBehind(Physics(), p, back, respawnMask_);
    if (hit && !ObstacleOf(hit->collider)) return hit->point + glm::vec3(0.0f, oy, 0.0f);
  }
  // Nothing at all behind: come back at the height of the ground last stood on, not at the
  // body's own (a runner lost far below would otherwise come back there and fall again).
  return glm::vec3(p.x, std::max(p.y, lastGroundY), p.z) + glm::vec3(0.0f, oy, 0.0f);
}

glm::vec3 Character::ChooseRespawnPoint(const glm::vec3& from) {
  const glm::vec3 found = CalculateRespawnPoint(from);
  if (!stickSpawner) return found;
  const float oy = settings().characterRespawnBackwardOffset.y;
  // The spawner's place relative to the runner's feet, as it will stand on the ground there.
  const glm::vec3 hands = stickSpawner->transform().position() - transform().position();
  const glm::vec3 ground = found - glm::vec3(0.0f, oy, 0.0f);
  if (stickSpawner->IsSpawnAllowedAt(ground + hands)) return found;
  for (float back = 2.5f; back <= respawnRoomSearch; back += 2.5f) {
    const auto hit = ProbeBehind(Physics(), ground, back, respawnMask_);
    if (!hit || ObstacleOf(hit->collider)) continue;
    if (stickSpawner->IsSpawnAllowedAt(hit->point + hands)) return hit->point + glm::vec3(0.0f, oy, 0.0f);
  }
  return found;  // nowhere with room near: the runner gets its pole once past what blocks it
}

float Character::GetCollisionRelativeDirection(const Engine::Physics::Collision* collision) {
  if (!collision || collision->contacts.empty()) return 0.0f;
  const glm::vec3 to = collision->contacts.front().point - transform().position();
  const float len = glm::length(to);
  if (len <= 0.0f) return 0.0f;
  return glm::dot(glm::vec3(0, 0, 1), to / len);
}

}  // namespace Kestro::Application::Entities
