#pragma once
// A helicopter beside the track: its propellers start when the player comes near, it takes off,
// follows the player at the side for 10 s (floating about, keeping 10 to 20 ahead, slowing when
// the player runs backwards), then climbs away. When the race finishes, whatever the result, it
// climbs away at once.
#include "engine/tween/TweenHandle.h"
#include "game/generation/elements/DynamicGenerationElement.h"

namespace Kestro::Application::Generation {

class Helicopter : public DynamicGenerationElement {
  KESTRO_REFLECTED(Helicopter)

 public:
  static constexpr float takeOffTime = 2.0f;
  static constexpr float takeOffHeight = 4.0f;
  static constexpr float flyAwayHeight = 80.0f;
  static constexpr float pursuitTime = 10.0f;
  static constexpr float waitingForPlayerStartPropellerDistance = 50.0f;
  static constexpr float waitingForPlayerStartFlightDistance = 30.0f;
  static constexpr float offsetXMin = -18.0f;
  static constexpr float offsetXMax = -25.0f;
  static constexpr float offsetYMin = 5.0f;
  static constexpr float offsetYMax = 7.0f;
  static constexpr float speedZMax = 0.5f;
  static constexpr float dampingTweenTime = 5.0f;
  static constexpr const char* floatingTweenName = "floating";
  static constexpr const char* speedTweenName = "speedTween";
  static constexpr const char* mainTweenName = "mainTween";

  Kestro::Entities::Node* propellerMain = nullptr;
  Kestro::Entities::Node* propellerRear = nullptr;
  bool isPursuitMode = false;
  bool isWaitingForPlayerPropellerStart = true;
  bool isWaitingForPlayerFlightStart = true;
  bool isFloatingChangeNeeded = false;
  float speedZ = 0.0f;
  float propellersRotationDamping = 0.0f;

  void OnCreate() override;
  void OnDispose() override;
  void Subscribe() override;
  void Unsubscribe() override;
  void Update() override;
  void LateUpdate() override;
  int GetPoolStartElementsCount() const override { return 1; }

  void OnFinishState();
  bool IsFlyingAway() const { return flyingAway; }

 private:
  void StartPropellers();
  void TakeOff();
  void FlyAway(bool stopEverything);
  void UpdateFloating();
  void UpdatePursuit();
  void UpdatePropellers();
  void SpeedTo(float value, float time, Engine::Tweening::Ease ease);
  void KillAll();

  Engine::Tweening::TweenHandle mainTween, speedTween, floating, damping, pitch, rise, turnBack, speedRamp;
  bool flyingAway = false;
  glm::vec3 floatFrom{0.0f}, floatTo{0.0f};  // the floating move under way
};

}  // namespace Kestro::Application::Generation
