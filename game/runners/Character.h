#pragma once
// The runner: base of the player's runner and of every rival. It owns the movement model, the
// ground probe, the jump, the hold-on-the-pole phase of a vault and reaching the finish; its
// contacts, deaths and respawn are in CharacterContacts.cpp.
//
// A runner moves kinematically: every late step writes its position from its own speed vector.
// Speeds are displacements per reference frame of 1/60 s, scaled by the game time's m. Physics
// serves only the ground probe and contact reports. The track runs along +z, +y is up.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/TweenHandle.h"
#include "game/runners/StateMachine.h"

namespace Engine::Animation {
class Animator;
}
namespace Engine::Render {
class RendererBase;
class TrailRenderer;
}
namespace Engine::Physics {
class PhysicsWorld;
}
namespace Kestro::Application::Settings {
class Application;
}
namespace Kestro::Application::Generation {
class DynamicGenerationElement;
class Obstacle;
class Trampoline;
class Gap;
class SpeedReducingWall;
class TeslaBase;
class LaserBase;
}  // namespace Kestro::Application::Generation

namespace Kestro::Application::Entities {

class StickSpawner;
class Crown;

class Character : public StateMachine {
  KESTRO_REFLECTED(Character)

 public:
  enum class DeathReason : std::int32_t { Fall = 0, Tesla = 1, Weapon = 2, Laser = 3 };

  static constexpr float maxFallSpeed = -0.9f;
  // How far back the respawn search may walk when it found no ground at all.
  static constexpr float maxRespawnSearch = 200.0f;
  static constexpr float respawnRoomSearch = 20.0f;
  static constexpr const char* groundLayerName = "Ground";
  static constexpr const char* interactableLayerName = "Interactable";

  class Idle;
  class Run;
  class Vault;
  class Fall;
  class Slide;
  class Finished;
  class Dead;

  Character();

  // ---- set on the template ---------------------------------------------------------------
  bool autoStickSpawn = true;
  Engine::Animation::Animator* animator = nullptr;
  Engine::Physics::Rigidbody* rigidbody = nullptr;
  Engine::Render::RendererBase* renderer = nullptr;
  Engine::Physics::Collider* collider = nullptr;
  StickSpawner* stickSpawner = nullptr;

  float zSpeedModification = 1.0f;
  std::string characterName;
  bool isSliding = false;
  bool isInGapTrigger = false;
  // The height of the ground the runner last stood on (or was put back at). A fall this far below
  // it is a runner lost off the track where no gap volume catches it.
  float lastGroundY = 0.0f;
  static constexpr float lostFallDepth = 14.0f;

  // ---- callbacks ---------------------------------------------------------------------------
  // Raised on every jump with onGround; the jump particle listens.
  std::vector<std::function<void(bool)>> onJumpExecuted;
  std::vector<std::function<void()>> onWarped;

  // ---- settings read each time (remote configuration may change them) ---------------------
  float maxSpeedZ() const;
  float maxSpeedY() const;
  virtual float gravity() const;
  float zAcceleration() const;
  float doubleJumpForceY() const;
  float doubleJumpForceZ() const;
  glm::vec3 jumpSpeed() const;
  bool haveStick() const;

  // ---- what other parts call ---------------------------------------------------------------
  virtual void Die(DeathReason dieReason);
  virtual void Resurrect();
  virtual void Warp(const glm::vec3& point);
  virtual void TryJump(bool jumpOnGround);
  virtual bool TryVault();
  virtual void ShowCrown();
  virtual void HideCrown();
  void SetColor(const Engine::Color& color) override;
  const Engine::Color& color() const { return color_; }
  void AddZSpeedModification(float value);
  void MultiplyZSpeedModification(float value);

  virtual float GetSpeedModification() const;
  virtual glm::vec3 GetTotalSpeed() const;
  virtual bool IsGrounded() const { return isGrounded; }
  virtual const Engine::Physics::RaycastHit& GetLastGroundHit() const { return groundHit; }
  virtual glm::vec3 GetLastGroundHitPoint() const { return groundHit.point; }
  glm::vec3 GetCurrentSpeed() const { return currentSpeed; }
  void SetCurrentSpeed(const glm::vec3& speed) { currentSpeed = speed; }
  bool IsJumpAvailable() const { return isJumpAvailable; }
  bool IsAutoVaultRequested() const { return isAutoVaultRequested; }
  bool IsFinished() const { return isFinished; }
  DeathReason GetLastDieReason() const { return lastDieReason; }
  Crown* GetCrown() const { return crown; }
  glm::vec3 GetPosition() override;

  // Where to come back after a death: walks back from `from` (by default the runner) in steps of
  // 2.5 (see the .cpp).
  glm::vec3 CalculateRespawnPoint();
  glm::vec3 CalculateRespawnPoint(const glm::vec3& from);
  // Where a dead runner is teleported: CalculateRespawnPoint, moved further back (2.5 at a time,
  // up to respawnRoomSearch) until a new pole fits there; a runner that came back where its
  // spawner's sweep was blocked had no pole until it was past the obstacle that killed it. The
  // dead runner searches from `deathPosition`: a body lost in a gap falls on, forward, until the
  // teleport, and searched from there it came back across a narrow gap.
  glm::vec3 ChooseRespawnPoint(const glm::vec3& from);
  // 0 without a contact record; else forward (+z) · the unit vector to the first contact point.
  float GetCollisionRelativeDirection(const Engine::Physics::Collision* collision);

  virtual void StartFlipAnimation(float time);

  // ---- engine and node lifecycle -------------------------------------------------------------
  void Awake() override;
  void OnCreate() override;
  void OnDispose() override;
  void OnInteraction(Engine::Physics::Collider* subject, bool isStick,
                     const Engine::Physics::Collision* collision) override;
  void OnTriggerStay(Engine::Physics::Collider& other) override;
  void OnTriggerExit(Engine::Physics::Collider& other) override;

 protected:
  // When the component is made: looks up the references the template left empty. The player
  // registers its states here instead.
  virtual void FindReferences();

  virtual void ProcessInteractionWithDynamicElement(Generation::DynamicGenerationElement& element,
                                                    Engine::Physics::Collider* subject, bool isStick);
  virtual void ProcessInteractionWithTrampoline();
  virtual void ProcessInteractionWithGap();
  virtual void ProcessInteractionWithSpeedReducingWall(Generation::SpeedReducingWall& wall);
  virtual void ProcessInteractionWithTesla();
  virtual void ProcessInteractionWithLaser();
  virtual void OnJumped(bool onGround);
  virtual void UpdateRayCast(const glm::vec3& origin, float distance);
  virtual void UpdateZSpeedModification();
  virtual void UpdateMovement();
  void ApplyGravity();
  void MakeGrounded();
  // A runner without a pole takes one in its carrying pose when the way ahead is clear for it.
  void TakePoleIfAllowed();
  // The last probe found the floor above the runner, deeper under it than a hole's death depth.
  bool IsLostBelowTrack() const;
  void SetTrailsEmitting(bool emitting);
  // The body is drawn by one renderer or by one per part of the figure: shown and hidden together.
  void SetBodyVisible(bool visible);
  void ClearTrails();
  // The obstacle a contact's collider or one of its parents carries, or none.
  static Generation::Obstacle* ObstacleOf(Engine::Physics::Collider* subject);
  // The speed the obstacle gives a runner touching it at that position.
  static glm::vec3 PushVectorOf(Generation::Obstacle& obstacle, const glm::vec3& position);
  // Body contacts of Run, Slide and Fall with an obstacle: stopped when the contact lies further
  // back than `threshold`, else pushed. Returns the obstacle, or none.
  Generation::Obstacle* ApplyObstacleContact(Engine::Physics::Collider* subject,
                                             const Engine::Physics::Collision* collision, float threshold);
  Engine::Physics::PhysicsWorld& Physics();
  const Settings::Application& settings() const;
  float M() const;  // the game time's m
  bool IsTutorial() const;

  glm::vec3 currentSpeed{0.0f};
  float targetSpeedZ = 0.0f;
  DeathReason lastDieReason = DeathReason::Fall;
  // Where the way back is searched from after the last death: where the runner died, and for a
  // death in a gap no further on than the gap's near end, so it comes back before the gap.
  glm::vec3 deathPosition{0.0f};
  bool diedInGap = false;       // set while a gap's depth kills it
  float deathGapStartZ = 0.0f;  // that gap's near end
  Engine::Physics::RaycastHit groundHit;
  bool isGrounded = false;
  bool isJumpAvailable = false;
  bool isAutoVaultRequested = false;
  bool isFinished = false;
  Engine::Tweening::TweenHandle respawnDelay;
  Engine::Tweening::TweenHandle finishTween;
  Engine::Tweening::TweenHandle flipTween;

 private:
  Engine::Color color_;
  std::vector<Engine::Render::TrailRenderer*> trails;
  std::vector<Engine::Render::RendererBase*> bodyRenderers;  // every renderer of the figure, trails aside
  Crown* crown = nullptr;
  bool trailsLooked_ = false;
  Engine::Physics::PhysicsWorld* physics_ = nullptr;
  int groundMask_ = 0;
  int respawnMask_ = 0;
  int interactableLayer_ = -1;
};

// ---- states ----------------------------------------------------------------------------------

class Character::Idle : public StateOf<Character> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Character.Idle")
 public:
  void OnEnter(State* prevState) override;
};

class Character::Run : public StateOf<Character> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Character.Run")
 public:
  void OnEnter(State* prevState) override;
  void Update() override;
  void LateUpdate() override;
  void OnInteraction(Engine::Physics::Collider* subject, bool isStick,
                     const Engine::Physics::Collision* collision) override;
  // Vaults when the game is on, the runner holds a pole whose tip is over ground, and it is not
  // moving backwards. Returns whether it did.
  virtual bool TryPerformVault();
};

class Character::Vault : public StateOf<Character> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Character.Vault")
 public:
  static constexpr float vaultImpulseMaxZ = 0.3f;
  static constexpr float vaultImpulseMaxY = 0.6f;

  void OnEnter(State* prevState) override;
  void LateUpdate() override;
  void OnExit(State* nextState) override;
  void OnInteraction(Engine::Physics::Collider* subject, bool isStick,
                     const Engine::Physics::Collision* collision) override;
  virtual void CheckPerfect() {}
  // The speed a vault leaves with: in the tutorial (vx, 0.7, 0.4); otherwise z capped at 0.3
  // before the perfect factor 1.4 + 2.5 p, y capped at 0.6 after the factor 1.7 + p.
  static glm::vec3 LeavingSpeed(const glm::vec3& measured, float perfectModification, bool tutorial);

  float perfectModification = 0.0f;
  glm::vec3 velocity{0.0f};

 protected:
  Engine::Tweening::TweenHandle vaulting;
  glm::vec3 trackingOffset{0.0f};
  glm::vec3 prevPos{0.0f};
};

class Character::Fall : public StateOf<Character> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Character.Fall")
 public:
  static constexpr int freezeFrameMax = 0;
  void OnEnter(State* prevState) override;
  void Update() override;
  void LateUpdate() override;
  void OnExit(State* nextState) override;
  void OnInteraction(Engine::Physics::Collider* subject, bool isStick,
                     const Engine::Physics::Collision* collision) override;

 protected:
  int freezeFrameCount = 0;
};

class Character::Slide : public StateOf<Character> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Character.Slide")
 public:
  void OnEnter(State* prevState) override;
  void Update() override;
  void LateUpdate() override;
  void OnExit(State* nextState) override;
  void OnInteraction(Engine::Physics::Collider* subject, bool isStick,
                     const Engine::Physics::Collision* collision) override;
};

class Character::Finished : public StateOf<Character> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Character.Finished")
 public:
  void OnEnter(State* prevState) override;
  void Update() override;
  void LateUpdate() override;
};

class Character::Dead : public StateOf<Character> {
  KESTRO_ENTITY_STATE("Kestro.Application.Entities.Character.Dead")
 public:
  void OnEnter(State* prevState) override;
  void LateUpdate() override;
};

}  // namespace Kestro::Application::Entities
