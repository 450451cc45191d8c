/*
 * A helicopter that waits on the track, spins up and takes off as the player's runner comes near,
 * flies ahead of the runner for a set time, then climbs away and is destroyed. Update starts the
 * two opening stages, the take-off sequence switches the pursuit on and ends it, and a finish
 * event can cut it short. The tweens don't move the helicopter forward: they write a shared speed,
 * which LateUpdate turns into a step along z each frame. Sideways and vertical wander is a
 * separate tween on x and y, so the two motions add up.
 */
#include "game/generation/collectables/Helicopter.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/TweenManager.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/flow/TimeManager.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"

namespace Kestro::Application::Generation {

using Engine::Tweening::Ease;
using Managers::StatesManager;

KESTRO_TYPE(Helicopter, "Kestro.Application.Generation.Helicopter", DynamicGenerationElement)
void Helicopter::Reflect(Engine::TypeBuilder<Helicopter>& t) {
  t.field("propellerMain", &Helicopter::propellerMain).field("propellerRear", &Helicopter::propellerRear);
}

namespace {
Entities::Player* ThePlayer() { return Managers::PlayerManager::GetCurrentPlayer(); }
}  // namespace

// The tweens' callbacks write to this object, so each handle must be in this list: one left out
// could go on moving the helicopter after it is disposed or laid again.
void Helicopter::KillAll() {
  for (auto* h : {&mainTween, &speedTween, &floating, &damping, &pitch, &rise, &turnBack, &speedRamp}) h->Kill();
}

// Puts back the whole starting state, since a pooled helicopter still holds the flags, speed and
// propeller angles of its last flight.
void Helicopter::OnCreate() {
  DynamicGenerationElement::OnCreate();
  KillAll();
  isPursuitMode = false;
  isFloatingChangeNeeded = false;
  isWaitingForPlayerPropellerStart = true;
  isWaitingForPlayerFlightStart = true;
  flyingAway = false;
  speedZ = 0.0f;
  propellersRotationDamping = 0.0f;
  if (propellerMain) propellerMain->transform().SetLocalEulerAngles(glm::vec3(0.0f));
  if (propellerRear) propellerRear->transform().SetLocalEulerAngles(glm::vec3(0.0f));
}

void Helicopter::OnDispose() {
  KillAll();
  DynamicGenerationElement::OnDispose();
}

void Helicopter::Subscribe() {
  DynamicGenerationElement::Subscribe();
  Events::FinishState() += Kestro::Subscriber(this, &Helicopter::OnFinishState);
}

void Helicopter::Unsubscribe() {
  Events::FinishState() -= Kestro::Subscriber(this, &Helicopter::OnFinishState);
  DynamicGenerationElement::Unsubscribe();
}

// Clearing the flag first makes this run once per laying. The damping works as a spin factor, 0
// for still and 1 for full speed; with InCubic it is just 0.125 halfway through.
void Helicopter::StartPropellers() {
  isWaitingForPlayerPropellerStart = false;
  Events::HelicopterFlightStarted().Call(1.1f, this);
  damping = Tweens()
                .Float(0.0f, 1.0f, takeOffTime, [this](float d) { propellersRotationDamping = d; }, this)
                .SetEase(Ease::InCubic)
                .handle();
}

void Helicopter::SpeedTo(float value, float time, Ease ease) {
  speedTween.Kill();
  speedTween = Tweens()
                   .Float(speedZ, value, time, [this](float v) { speedZ = v; }, this)
                   .SetEase(ease)
                   .SetId(speedTweenName)
                   .handle();
}

// The climb and the speed ramp start together, so the helicopter already moves forward while
// rising. Pursuit and wander wait for the end of the climb; until then nothing corrects the speed
// and no wander tween competes for the height.
void Helicopter::TakeOff() {
  isWaitingForPlayerFlightStart = false;
  auto& tweens = Tweens();
  auto& s = tweens.CreateSequence();
  s.Append(tweens.MoveLocalBy(transform(), {0.0f, takeOffHeight, 0.0f}, takeOffTime).SetEase(Ease::InOutCubic))
      .AppendCallback([this] {
        isPursuitMode = true;
        isFloatingChangeNeeded = true;
      })
      .AppendInterval(pursuitTime)
      .AppendCallback([this] {
        // FlyAway(false) leaves the wander running, so it is ended here before the climb away
        // starts changing the height.
        isFloatingChangeNeeded = false;
        floating.Kill();
        FlyAway(false);
      })
      .SetId(mainTweenName)
      .SetTarget(this);
  mainTween = s.handle();
  speedRamp = tweens.Float(0.0f, speedZMax, dampingTweenTime, [this](float v) { speedZ = v; }, this)
                  .SetEase(Ease::InOutSine)
                  .handle();
  pitch = tweens.RotateLocalBy(transform(), {17.0f, 0.0f, 0.0f}, takeOffTime).SetEase(Ease::InOutCubic).SetTarget(this).handle();
}

// With true, the main sequence is killed too, or its last callback would start a second flight
// away. With false, the call comes from that very callback, which has nothing left to run.
void Helicopter::FlyAway(bool stopEverything) {
  if (stopEverything) {
    mainTween.Kill();
    floating.Kill();
  }
  flyingAway = true;
  isPursuitMode = false;
  isFloatingChangeNeeded = false;
  speedTween.Kill();
  speedRamp.Kill();
  pitch.Kill();
  auto& tweens = Tweens();
  speedTween = tweens.Float(speedZ, 0.0f, 2.0f, [this](float v) { speedZ = v; }, this).SetEase(Ease::OutQuad).handle();
  // Turns to zero rather than back by 17 degrees, so it ends level even when the pitch was cut off
  // partway.
  turnBack = tweens.RotateLocal(transform(), glm::vec3(0.0f), 2.0f).SetEase(Ease::InOutCubic).SetTarget(this).handle();
  auto& s = tweens.CreateSequence();
  s.Append(tweens.MoveLocalBy(transform(), {0.0f, flyAwayHeight, 0.0f}, 2.0f).SetEase(Ease::InQuad))
      .AppendInterval(1.0f)
      .AppendCallback([this] { Destroy(); })
      .SetTarget(this);
  rise = s.handle();
}

// A helicopter already leaving is skipped, as a second call would stack another climb on the
// first.
void Helicopter::OnFinishState() {
  if (!IsActiveAndEnabled() || flyingAway) return;
  FlyAway(true);
}

void Helicopter::Update() {
  DynamicGenerationElement::Update();
  if (StatesManager::currentState() != StatesManager::State::Game) return;
  Entities::Player* player = ThePlayer();
  if (!player) return;
  // The distance counts the same ahead or behind, and both thresholds are tested on it, so one
  // frame can start the propellers and the flight.
  const float dz = std::abs(transform().position().z - player->transform().position().z);
  if (isWaitingForPlayerPropellerStart && dz < waitingForPlayerStartPropellerDistance) StartPropellers();
  if (isWaitingForPlayerFlightStart && dz < waitingForPlayerStartFlightDistance) TakeOff();
}

// Not tied to the Game state, unlike Update, so a flight away begun at the finish still gets its
// speed and spin applied.
void Helicopter::LateUpdate() {
  DynamicGenerationElement::LateUpdate();
  UpdateFloating();
  UpdatePursuit();
  UpdatePropellers();
}

void Helicopter::UpdateFloating() {
  Entities::Player* player = ThePlayer();
  if (!isFloatingChangeNeeded || !player) return;
  isFloatingChangeNeeded = false;
  floating.Kill();
  Engine::Random& random = world().random();
  floatFrom = transform().position();
  floatTo = floatFrom;
  floatTo.x = random.Range(offsetXMax, offsetXMin);
  floatTo.y = player->GetLastGroundHitPoint().y + random.Range(offsetYMin, offsetYMax);
  // Takes 0.3 s per unit but at least 1.5 s: 10 units take 3 s, while 4 units would give 1.2 s and
  // are raised to 1.5 s.
  const float duration = std::max(0.3f * glm::distance(floatFrom, floatTo), 1.5f);
  floating = Tweens()
                 .Float(0.0f, 1.0f, duration,
                        [this](float t) {
                          // Reads the position afresh and changes x and y alone, so the z that
                          // UpdatePursuit adds meanwhile is kept.
                          glm::vec3 p = transform().position();
                          p.x = floatFrom.x + (floatTo.x - floatFrom.x) * t;
                          p.y = floatFrom.y + (floatTo.y - floatFrom.y) * t;
                          transform().SetPosition(p);
                        }, this)
                 .SetEase(Ease::InOutSine)
                 .SetId(floatingTweenName)
                 // The next move is due for the whole pursuit, also while a speed change has
                 // pursuit paused; only the flight away ends the wander.
                 .OnComplete([this] { isFloatingChangeNeeded = !flyingAway; })
                 .handle();
}

void Helicopter::UpdatePursuit() {
  Entities::Player* player = ThePlayer();
  if (isPursuitMode && player) {
    const float ahead = transform().position().z - player->transform().position().z;
    const bool backwards = player->GetTotalSpeed().z < 0.0f;
    // -1 means keep the present speed. A lead of 25 brakes to 0, 8 speeds up to speedZMax and 15
    // changes nothing; a runner moving backwards brakes it at any lead.
    float to = -1.0f;
    if (backwards || ahead > 20.0f) to = 0.0f;
    else if (ahead < 10.0f) to = speedZMax;
    if (to >= 0.0f) {
      // Pursuit pauses for the one-second speed change, otherwise the tween would be restarted
      // every frame. The take-off ramp is killed because it writes the same speed.
      isPursuitMode = false;
      speedRamp.Kill();
      speedTween.Kill();
      speedTween = Tweens()
                       .Float(speedZ, to, 1.0f, [this](float v) { speedZ = v; }, this)
                       .SetEase(Ease::InOutSine)
                       .SetId(speedTweenName)
                       .OnComplete([this] { if (!flyingAway) isPursuitMode = true; })
                       .handle();
    }
  }
  glm::vec3 p = transform().position();
  // Runs without a player or pursuit too, so the speed left over still fades out in motion. A
  // speed of 0.2 moves 0.2 units at a modification of 1, 0.4 at 2 and none while frozen.
  p.z += speedZ * Managers::TimeManager::GetTimeModification();
  transform().SetPosition(p);
}

void Helicopter::UpdatePropellers() {
  const float degrees = propellersRotationDamping * 80.0f * Managers::TimeManager::GetTimeModification();
  if (propellerMain) propellerMain->transform().Rotate({0.0f, degrees, 0.0f});
  if (propellerRear) propellerRear->transform().Rotate({degrees, 0.0f, 0.0f});
}

}  // namespace Kestro::Application::Generation
