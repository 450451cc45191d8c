#pragma once
// The scene's main camera rig. The root (this node) follows the player's runner with a damping
// factor per axis and wanders gently around it, more widely the faster it runs; its child
// `position` carries the pose (menu, race, store) and the shakes; the `camera` node below holds
// the lens, whose field of view is set and tweened. It shakes when the player is hit or dies,
// widens on a boost, lets the runner fall away into a gap and loosens its follow for a moment
// whenever the perfect series changes.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/tween/TweenHandle.h"
#include "framework/scene/ui/Camera.h"

namespace Kestro::Application::Entities {

class Character;

class CameraMain : public Kestro::Entities::Camera {
  KESTRO_REFLECTED(CameraMain)

 public:
  // Per-axis damping for a frame of `frameTime` seconds, from factors tuned per 60th of a second.
  static glm::vec3 DampingForFrame(const glm::vec3& perSixtieth, float frameTime);
  static constexpr const char* positionTweenName = "cameraPositionTweenName";
  static constexpr const char* rotationTweenName = "cameraRotationTweenName";
  static constexpr const char* floatingTweenName = "floating";
  static constexpr const char* dampingTweenName = "damping";
  static constexpr float boostFov = 65.0f;

  // ---- set on the template ---------------------------------------------------------------
  Kestro::Entities::Node* position = nullptr;
  Kestro::Entities::Node* camera = nullptr;

  virtual void OnReset();
  virtual void OnPlayerPerfectSeriesChanged(std::int32_t currentStreak);
  virtual void OnMenuState();
  virtual void OnCharacterBoosted(Character* character);
  virtual void OnCharacterDied(Character* character);
  virtual void OnCharacterHit(Character* character);
  virtual void OnStoreState();
  virtual void OnStateChanged();
  virtual void OnGameState();
  virtual void OnLevelFinished(std::int32_t level);
  virtual void OnCharacterDiedFromGap(Character* character);
  virtual void OnCharacterWarped(Character* character);
  virtual void UpdatePosition();
  virtual void EnableGameDrawing();
  virtual void EnableStoreDrawing();

  void Subscribe() override;
  void Unsubscribe() override;
  void LateUpdate() override;

  // Stops the damping tween and tweens the follow factor from `start` to `finish` over `time`.
  void StartDampingTween(float start, float finish, float time);

  glm::vec3 GetCurrentPositionDamping() const { return currentPositionDamping; }
  glm::vec3 GetFloatingPosition() const { return floatingPosition; }
  bool IsLevelFinished() const { return isLevelFinished; }
  bool IsFloatingChangeNeeded() const { return isFloatingChangeNeeded; }
  // The lens' field of view now.
  float GetFov();
  // The wander's reach for a forward speed: ±a in x, ±1.2 a in y, with a = 3 speed + 0.2.
  static float WanderReach(float forwardSpeed) { return 3.0f * forwardSpeed + 0.2f; }
  // Seconds of one wander move of that length at that speed.
  static float WanderDuration(float forwardSpeed, float distance);

 protected:
  // One wander move, when none runs and there is a player.
  void UpdateFloating();
  bool IsPlayer(const Character* character) const;
  void SetFov(float fov);

  glm::vec3 currentPositionDamping{1.0f};
  glm::vec3 currentRotationDamping{1.0f};
  glm::vec3 floatingPosition{0.0f};
  bool isLevelFinished = false;
  bool isFloatingChangeNeeded = false;
  Engine::Tweening::TweenHandle fieldSequence;

 private:
  Engine::Tweening::TweenHandle floating_;
  Engine::Tweening::TweenHandle damping_;
  Engine::Tweening::TweenHandle shake_;
  glm::vec3 floatStart_{0.0f}, floatFinish_{0.0f};
};

}  // namespace Kestro::Application::Entities
