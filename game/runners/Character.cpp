/*
 * Moves a runner kinematically and keeps the shared state its movement works from: settings
 * values, ground probe, speed, jumps, body and trail visibility, and the reset for pooled reuse.
 * The probe stores groundHit, isGrounded and isSliding; GetTotalSpeed then tilts currentSpeed
 * along that ground, and UpdateMovement adds the result to the position. The probe must therefore
 * run before anything that trusts the ground, such as MakeGrounded or IsLostBelowTrack. Jumps and
 * gravity write currentSpeed, and the position changes when UpdateMovement next runs. OnCreate and
 * OnDispose bracket one use of a pooled runner.
 */
#include "game/runners/Character.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RendererBase.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"
#include "framework/resources/pools/IPoolable.h"
#include "framework/scene/TweensManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/flow/TimeManager.h"
#include "game/runners/effects/Crown.h"
#include "game/runners/pole/StickSpawner.h"
#include "game/tutorial/TutorialManager.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(Character, "Kestro.Application.Entities.Character", StateMachine)
void Character::Reflect(Engine::TypeBuilder<Character>& t) {
  t.tag(Kestro::Managers::IPoolable::tag)
      .field("autoStickSpawn", &Character::autoStickSpawn)
      .field("animator", &Character::animator)
      .field("rigidbody", &Character::rigidbody)
      .field("renderer", &Character::renderer)
      .field("collider", &Character::collider)
      .field("stickSpawner", &Character::stickSpawner)
      .field("characterName", &Character::characterName);
}

KESTRO_TRACE_AS_COMPONENT(Kestro::Application::Entities::Character)

using Engine::Physics::QueryTriggers;

Character::Character() { zSpeedModification = 1.0f; }

// ---- settings ---------------------------------------------------------------------------------

const Settings::Application& Character::settings() const { return Managers::SettingsManager::application(); }
float Character::maxSpeedZ() const { return settings().characterSpeedZMax; }
float Character::maxSpeedY() const { return settings().characterSpeedYMax; }
float Character::gravity() const { return settings().characterGravity; }
float Character::zAcceleration() const { return settings().characterForwardAcceleration; }
float Character::doubleJumpForceY() const { return settings().characterDoubleJumpForceY; }
float Character::doubleJumpForceZ() const { return settings().characterDoubleJumpForceZ; }
glm::vec3 Character::jumpSpeed() const { return {0.0f, doubleJumpForceY(), doubleJumpForceZ()}; }
bool Character::haveStick() const { return stickSpawner && stickSpawner->currentStick; }

void Character::TakePoleIfAllowed() {
  if (haveStick() || !autoStickSpawn || !stickSpawner) return;
  stickSpawner->SpawnStick(false);
  stickSpawner->StickRunBehaviour();
}
float Character::M() const { return Managers::TimeManager::GetTimeModification(); }
bool Character::IsTutorial() const { return Managers::TutorialManager::isCurrentLevelTutorial(); }

// Looks the subsystem up on first use and keeps the pointer. The result is dereferenced unchecked,
// so the world must have a PhysicsWorld by then.
Engine::Physics::PhysicsWorld& Character::Physics() {
  if (!physics_) physics_ = world().GetSubsystem<Engine::Physics::PhysicsWorld>();
  return *physics_;
}

glm::vec3 Character::GetPosition() { return transform().position(); }

// ---- lifecycle ---------------------------------------------------------------------------------

void Character::Awake() {
  StateMachine::Awake();
  groundMask_ = world().GetMask({groundLayerName});
  respawnMask_ = world().GetMask({groundLayerName, interactableLayerName});
  interactableLayer_ = world().NameToLayer(interactableLayerName);
  FindReferences();
}

namespace {
// The figure: the animator's object when the runner has one, else its renderer's.
Engine::Object* FigureOf(Engine::Animation::Animator* animator, Engine::Render::RendererBase* renderer) {
  if (animator) return &animator->object();
  return renderer ? &renderer->object() : nullptr;
}
}  // namespace

// Fills just the references that are still null, so whatever the template set wins over the
// search.
void Character::FindReferences() {
  if (!animator) animator = GetComponentInChildren<Engine::Animation::Animator>(true);
  if (!rigidbody) rigidbody = GetComponentInChildren<Engine::Physics::Rigidbody>(true);
  if (!renderer) renderer = GetComponentInChildren<Engine::Render::RendererBase>(true);
  if (!collider) collider = GetComponentInChildren<Engine::Physics::Collider>(true);
  if (!stickSpawner) stickSpawner = GetComponentInChildren<StickSpawner>(true);
}

void Character::SetBodyVisible(bool visible) {
  // The list is gathered once and reused. While it is empty, as for a runner with no figure yet,
  // the next call searches again. Trails are left out because SetTrailsEmitting controls them
  // separately.
  if (bodyRenderers.empty()) {
    if (Engine::Object* figure = FigureOf(animator, renderer))
      for (auto* r : figure->GetComponentsInChildren<Engine::Render::RendererBase>(true))
        if (!dynamic_cast<Engine::Render::TrailRenderer*>(r)) bodyRenderers.push_back(r);
  }
  for (Engine::Render::RendererBase* r : bodyRenderers) r->SetEnabled(visible);
}

void Character::OnCreate() {
  StateMachine::OnCreate();
  SetBodyVisible(true);
  if (collider) collider->SetEnabled(true);
  // A flag rather than a test for an empty list, so a runner without trails is not searched again
  // at every reuse.
  if (!trailsLooked_) {
    trails = object().GetComponentsInChildren<Engine::Render::TrailRenderer>(true);
    trailsLooked_ = true;
  }
  if (!crown) crown = GetComponentInChildren<Crown>(true);
  if (stickSpawner) stickSpawner->Reset();
  currentSpeed = glm::vec3(0.0f);
  targetSpeedZ = 0.0f;
  isFinished = false;
  isInGapTrigger = false;
  zSpeedModification = 1.0f;
  // Raised last, so listeners meet a runner whose speeds, flags and pole are already reset.
  Events::CharacterCreated().Call(this);
}

void Character::OnDispose() {
  // The tweens go first: their callbacks could otherwise fire on a runner that is back in the pool
  // or already serving its next use.
  respawnDelay.Kill();
  finishTween.Kill();
  flipTween.Kill();
  if (stickSpawner) stickSpawner->Reset();
  SetTrailsEmitting(false);
  ClearTrails();
  StateMachine::OnDispose();
  Events::CharacterDestroyed().Call(this);
}

void Character::SetColor(const Engine::Color& c) {
  color_ = c;
  if (!renderer) return;
  // Every part of the figure that wears the renderer's material takes the colour; the others
  // (skin, hair, shoes) keep theirs.
  Engine::Render::MaterialPropertyBlock block;
  block.SetColor(materialColorValue, c);
  const Engine::Render::Material* body = renderer->sharedMaterial();
  if (Engine::Object* figure = FigureOf(animator, renderer))
    for (auto* r : figure->GetComponentsInChildren<Engine::Render::RendererBase>(true))
      if (r->sharedMaterial() == body) r->SetPropertyBlock(block);
}

void Character::ShowCrown() {
  if (IsIn<Dead>()) return;
  if (crown) crown->Show();
}

void Character::HideCrown() {
  if (crown) crown->Hide();
}

void Character::SetTrailsEmitting(bool emitting) {
  for (Engine::Render::TrailRenderer* t : trails) t->emitting = emitting;
}

void Character::ClearTrails() {
  for (Engine::Render::TrailRenderer* t : trails) t->Clear();
}

// ---- movement ----------------------------------------------------------------------------------

float Character::GetSpeedModification() const { return zSpeedModification; }

// Returns the displacement for this step. On the ground the speed is turned, not projected, so its
// length is kept: with normal (0, 0.8, 0.6), theta is acos 0.8 = 0.64, and a speed of (0, 0, 1)
// becomes (0, -0.6, 0.8), down the slope.
glm::vec3 Character::GetTotalSpeed() const {
  glm::vec3 v(currentSpeed.x, currentSpeed.y, currentSpeed.z * GetSpeedModification());
  if (isGrounded) {
    const glm::vec3 n = groundHit.normal;
    const float len = glm::length(n);
    if (len > 0.0f) {
      // Rounding can push the ratio slightly past 1, where acos would give NaN and spoil the
      // position.
      const float cosTheta = std::clamp(n.y / len, -1.0f, 1.0f);
      const float theta = std::acos(cosTheta);  // radians between the normal and straight up
      const float s = n.z > 0.0f ? 1.0f : (n.z < 0.0f ? -1.0f : 0.0f);
      // A positive turn about x takes +z towards -y: forward speed follows a slope down or up.
      if (s != 0.0f) v = glm::angleAxis(theta * s, glm::vec3(1, 0, 0)) * v;
    }
  }
  return v * M();
}

void Character::UpdateMovement() {
  // Recovering from a backward push is 2.5 times as quick as normal acceleration, while speed
  // above the target bleeds off at a fifth of it, so a boost lasts.
  const float a = currentSpeed.z < 0.0f ? 2.5f : (currentSpeed.z > targetSpeedZ ? 0.2f : 1.0f);
  const float step = a * M() * zAcceleration();
  const float delta = targetSpeedZ - currentSpeed.z;
  // Lands exactly on the target once it is within one step, which prevents swinging around it.
  // With a step of 0.01, 0.295 goes straight to 0.3, while 0.25 goes to 0.26.
  currentSpeed.z = std::abs(delta) <= step ? targetSpeedZ : currentSpeed.z + (delta > 0.0f ? step : -step);
  transform().SetPosition(transform().position() + GetTotalSpeed());
}

// Downward speed is negative, so max() is what limits the fall: -0.88 with a pull of -0.05 would
// be -0.93 and is held at -0.9.
void Character::ApplyGravity() { currentSpeed.y = std::max(maxFallSpeed, currentSpeed.y + gravity() * M()); }

void Character::UpdateZSpeedModification() {
  if (isFinished) return;
  // Closes a fixed share of the gap to 1 per call: with a factor of 0.1, 2 becomes 1.9, then 1.81.
  // A finished runner keeps its value.
  zSpeedModification = glm::mix(zSpeedModification, 1.0f, settings().characterSpeedModificationNormalizingFactor);
}

void Character::AddZSpeedModification(float value) {
  // The lower bound of 0 means a slowdown can stop the runner but not reverse it.
  zSpeedModification = std::clamp(zSpeedModification + value, 0.0f, settings().characterMaxSpeedModification);
}

void Character::MultiplyZSpeedModification(float value) {
  zSpeedModification = std::clamp(zSpeedModification * value, 0.0f, settings().characterMaxSpeedModification);
}

void Character::UpdateRayCast(const glm::vec3& origin, float distance) {
  // The ray starts 5 above the origin and is distance + 4 long, so it ends distance - 1 below it:
  // a distance of 2 reaches 1 below. Starting high also finds a floor the runner has sunk under.
  const auto hit = Physics().Raycast(origin + glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), distance + 4.0f, groundMask_,
                                     QueryTriggers::Ignore);
  groundHit = hit ? *hit : Engine::Physics::RaycastHit{};
  isGrounded = hit.has_value();
  // More than 2 under the surface found: it fell below the track and must not land on it.
  if (isGrounded && IsIn<Fall>() && transform().position().y + 2.0f < groundHit.point.y) {
    // groundHit is deliberately left filled although isGrounded is cleared: IsLostBelowTrack needs
    // both to tell a runner under the floor from one over nothing. At y = -3 under a floor at 0
    // landing is refused; at -1.5 it is still allowed.
    currentSpeed.y = -0.1f;
    isGrounded = false;
  }
  // For a unit normal, y is the cosine of the slope, so smaller means steeper: with a limit of
  // 0.8, a 45° slope (0.71) slides and a 30° one (0.87) does not.
  isSliding = groundHit.normal.y < settings().characterMinSlopeToSlide;
}

bool Character::IsLostBelowTrack() const {
  if (isGrounded || !groundHit.collider) return false;
  return groundHit.point.y - transform().position().y > settings().characterGapDepthToDie;
}

void Character::MakeGrounded() {
  // Call after a probe that hit, since the height comes straight from groundHit.
  glm::vec3 p = transform().position();
  p.y = groundHit.point.y;
  transform().SetPosition(p);
  lastGroundY = p.y;
}

// ---- jump and vault ------------------------------------------------------------------------------

void Character::TryJump(bool jumpOnGround) {
  if (!isJumpAvailable || GetTotalSpeed().z < 0.0f) return;
  StartFlipAnimation(0.3f);
  // Drops any boost or slowdown so the jump carries its set forward speed. A modification of
  // exactly 0 stays 0, and the runner then jumps without moving forward.
  if (zSpeedModification > 0.0f) zSpeedModification = 1.0f;
  glm::vec3 v = jumpSpeed();
  // A jump from any state but Fall gets 90% of the force: 0.5 up becomes 0.45.
  if (!IsIn<Fall>()) v *= 0.9f;
  currentSpeed = v;
  // A ground jump leaves the availability flag set, so a jump in the air can still follow; that
  // one uses it up.
  if (!jumpOnGround) isJumpAvailable = false;
  isAutoVaultRequested = false;
  OnJumped(jumpOnGround);
}

void Character::OnJumped(bool onGround) {
  // Listeners must not add to or remove from onJumpExecuted while being called, as that would
  // invalidate this loop.
  for (const auto& f : onJumpExecuted) f(onGround);
  Events::CharacterJumped().Call(this);
}

bool Character::TryVault() {
  // The cast yields null for every other state, and for no state at all, so a vault can start from
  // Run alone.
  if (auto* run = dynamic_cast<Run*>(currentState)) return run->TryPerformVault();
  return false;
}

void Character::StartFlipAnimation(float time) {
  if (!animator) return;
  animator->Play("Flip", -1, 0.0f);
  // Clears a FlipEnd left pending by an earlier flip, which could otherwise end this one at once.
  animator->ResetTrigger("FlipEnd");
  flipTween.Kill();
  auto& tweens = Kestro::Managers::TweensManager::Library(world());
  Engine::Animation::Animator* a = animator;
  // Playback slows from 3 times to normal speed over `time`, then FlipEnd is triggered. The
  // callbacks hold the raw animator pointer, so the tween must not outlive it; OnDispose kills it.
  flipTween = tweens.Float(3.0f, 1.0f, time, [a](float v) { a->SetFloat("FlipSpeedMlt", v); }, this)
                  .OnComplete([a] { a->SetTrigger("FlipEnd"); })
                  .handle();
}

}  // namespace Kestro::Application::Entities
