/*
 * Runs a rival by layering choices over the shared Character states: each state override calls the
 * base first, then adds its own sweep, timer or label change. UpdateStep lets the state machine
 * act, then refreshes the rubber band and the frame counter that canRaycast reads. Run, Vault and
 * Fall each keep a tween handle that is killed on exit, so a delayed decision belongs to one stay
 * in a state.
 */
#include "game/runners/Bot.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "framework/resources/pools/IPoolable.h"
#include "framework/scene/TweensManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/generation/collectables/TrackTriggers.h"
#include "game/generation/obstacles/Obstacles.h"
#include "game/generation/world/LevelsManager.h"
#include "game/runners/CharacterPlace.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(Bot, "Kestro.Application.Entities.Bot.Bot", Character)
void Bot::Reflect(Engine::TypeBuilder<Bot>& t) {
  t.tag(Kestro::Managers::IPoolable::tag).field("place", &Bot::place).field("index", &Bot::index);
}

namespace {
Engine::Tweening::TweenManager& TweensOf(Bot& bot) { return Kestro::Managers::TweensManager::Library(bot.world()); }
}  // namespace

Bot::Bot() {
  WriteStates({Class<Idle>(), Class<Run>(), Class<Vault>(), Class<Fall>(), Class<Slide>(), Class<Finished>(),
               Class<Dead>()});
  hits_.reserve(16);
}

// With botZ 80, playerZ 100, levelLength 160, randomSpeed 1 and distance -10, progress is 0.5 and
// pace 1 + (0.6 - 1) × 0.5 = 0.8; catch-up is (100 - 80 + 10) × 0.03 = 0.9, giving 0.8 × 1.9 =
// 1.52. A negative distance aims for a point ahead of the player. A level length of zero or less
// counts as no progress, which also avoids dividing by zero.
float Bot::RubberBand(float botZ, float playerZ, float levelLength, float randomSpeed, float distance) {
  const float progress = levelLength > 0.0f ? std::clamp(botZ / levelLength, 0.0f, 1.0f) : 0.0f;
  const float pace = 1.0f + (randomSpeed * 0.6f - 1.0f) * progress;
  const float catchUp = std::clamp((playerZ - botZ - distance) * 0.03f, -0.3f, 2.0f);
  return pace * (1.0f + catchUp);
}

void Bot::OnCreate() {
  Character::OnCreate();
  randomJumpChance = 0.4f;
  doubleJumpChance = 0.4f;
  // Drawn anew at each creation, after the base call has already raised CharacterCreated.
  Engine::Random& random = world().random();
  randomSpeedModification = random.Range(0.8f, 1.2f);
  distanceToPlayer = static_cast<float>(random.Range(-13, 1));
  botSpeedModification = 1.0f;
  interactableMask_ = world().GetMask({interactableLayerName});
}

void Bot::Subscribe() {
  Character::Subscribe();
  Events::GameState() += Subscriber(this, &Bot::OnGameState);
  // The label is a node of its own below the bot; the pool subscribes only the bot.
  if (place) place->Subscribe();
}

void Bot::Unsubscribe() {
  Events::GameState() -= Subscriber(this, &Bot::OnGameState);
  if (place) place->Unsubscribe();
  Character::Unsubscribe();
}

void Bot::OnGameState() { SwitchState<Run>(); }

void Bot::UpdateStep() {
  // The base step works with the band and frame count of the previous step; both change only
  // afterwards, so canRaycast gives one answer throughout it.
  StateMachine::UpdateStep();
  const Player* player = Managers::PlayerManager::GetCurrentPlayer();
  const float z = transform().position().z;
  // Without a player this makes the catch-up term zero, leaving just the pace along the track.
  const float playerZ = player ? const_cast<Player*>(player)->transform().position().z : z + distanceToPlayer;
  botSpeedModification =
      RubberBand(z, playerZ, Managers::LevelsManager::GetLevelLength(), randomSpeedModification, distanceToPlayer);
  ++frameCount;
}

float Bot::GetSpeedModification() const {
  // The band sets the bot's own pace forward. A push backwards (an obstacle's) is not the bot's
  // pace: tripled by the catch-up it would throw a bot far back off the laid track.
  if (currentSpeed.z < 0.0f) return zSpeedModification;
  return zSpeedModification * botSpeedModification * settings().botSpeedModification;
}

void Bot::SetPlaceVisible(bool visible) {
  if (!place) return;
  place->SetShown(visible);
}

void Bot::ShowCrown() {
  Character::ShowCrown();
  SetPlaceVisible(false);
}

void Bot::HideCrown() {
  Character::HideCrown();
  // A dead bot losing the crown stays without a label until it respawns.
  SetPlaceVisible(!IsIn<Dead>());
}

// The box centre is raised by 1 and its half height is 1.2, so it starts 0.2 below the bot's
// position and ends 2.2 above it, unturned by the bot's rotation. Trigger colliders count as hits.
bool Bot::SweepFindsObstacle(const glm::vec3& direction, float length, bool boardsToo) {
  auto* physics = world().GetSubsystem<Engine::Physics::PhysicsWorld>();
  if (!physics) return false;
  // Zero means not looked up yet, so a sweep before OnCreate still gets its mask.
  if (!interactableMask_) interactableMask_ = world().GetMask({interactableLayerName});
  // Into the bot's own buffer: the look-ahead runs every frame and must not allocate.
  if (physics->BoxCastAll(transform().position() + glm::vec3(0.0f, 1.0f, 0.0f), sweepHalfExtents, direction, hits_,
                          glm::quat(1, 0, 0, 0), length, interactableMask_,
                          Engine::Physics::QueryTriggers::Collide) == 0)
    return false;
  for (const auto& hit : hits_) {
    if (!hit.collider) continue;
    // One trampoline anywhere in the sweep cancels the whole answer, even with an obstacle in
    // front of it.
    if (hit.collider->GetComponentInParent<Generation::Trampoline>()) return false;
    if (boardsToo && hit.collider->GetComponentInParent<Generation::AccelerationBoard>()) return false;
  }
  return true;
}

// ---- states ----------------------------------------------------------------------------------------

void Bot::Run::OnEnter(State* prevState) {
  Character::Run::OnEnter(prevState);
  Engine::Random& random = host->world().random();
  // Scales both look-aheads until the next Run: 10 units become 7.5 to 12 here, and Slide's 5
  // become 3.75 to 6.
  host->rayLengthMod = random.Range(0.75f, 1.2f);
  delayerJump.Kill();
  // A uniform draw in [0, 1) below the chance.
  if (random.Value() < host->randomJumpChance) {
    Bot* bot = host;
    Run* self = this;
    delayerJump = TweensOf(*host)
                      .DelayedCall(random.Range(1.0f, 3.0f),
                                   [bot, self] {
                                     if (bot->GetCurrentState() == self) self->TryPerformVault();
                                   })
                      .SetTarget(host)
                      .handle();
  }
}

void Bot::Run::Update() {
  Character::Run::Update();
  // The base update may have switched state; going on would jump or vault from a state already
  // left.
  if (host->GetCurrentState() != this || !host->canRaycast()) return;
  if (!host->SweepFindsObstacle(glm::vec3(0.0f, 0.0f, 1.0f), 10.0f * host->rayLengthMod, true)) return;
  // Without a pole the bot jumps instead; passing true leaves isJumpAvailable set for a later jump
  // in the air.
  if (host->haveStick()) TryPerformVault();
  else host->TryJump(true);
}

void Bot::Run::OnExit(State* nextState) {
  Character::Run::OnExit(nextState);
  delayerJump.Kill();
}

void Bot::Slide::Update() {
  Character::Slide::Update();
  if (host->GetCurrentState() != this || !host->canRaycast()) return;
  // The sweep tilts downwards and is normalised so that its length stays true. Unlike in Run, an
  // acceleration board does not hold the jump back, and the jump is spent.
  if (host->SweepFindsObstacle(glm::normalize(glm::vec3(0.0f, -0.3f, 1.0f)), 5.0f * host->rayLengthMod, false))
    host->TryJump(false);
}

void Bot::Vault::OnEnter(State* prevState) {
  Character::Vault::OnEnter(prevState);
  Engine::Random& random = host->world().random();
  Bot* bot = host;
  Vault* self = this;
  vaultingTween.Kill();
  vaultingTween = TweensOf(*host)
                      .DelayedCall(random.Range(0.2f, 0.5f),
                                   [bot, self] {
                                     if (bot->GetCurrentState() == self) self->GoTo<Bot::Fall>();
                                   })
                      .SetTarget(host)
                      .handle();
}

void Bot::Vault::OnExit(State* nextState) {
  Character::Vault::OnExit(nextState);
  vaultingTween.Kill();
}

void Bot::Fall::OnEnter(State* prevState) {
  Character::Fall::OnEnter(prevState);
  Engine::Random& random = host->world().random();
  doublejumpTimer.Kill();
  // This callback does not check the state; the Kill in OnExit keeps it inside this fall, and
  // TryJump refuses if the jump is already spent.
  if (random.Value() < host->doubleJumpChance) {
    Bot* bot = host;
    doublejumpTimer =
        TweensOf(*host).DelayedCall(random.Range(0.1f, 1.5f), [bot] { bot->TryJump(false); }).SetTarget(host).handle();
  }
}

void Bot::Fall::OnExit(State* nextState) {
  Character::Fall::OnExit(nextState);
  doublejumpTimer.Kill();
}

void Bot::Dead::OnEnter(State* prevState) {
  Character::Dead::OnEnter(prevState);
  host->SetPlaceVisible(false);
}

void Bot::Dead::OnExit(State* nextState) {
  Character::Dead::OnExit(nextState);
  host->SetPlaceVisible(true);
}

}  // namespace Kestro::Application::Entities
