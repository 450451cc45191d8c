#pragma once
// Track elements that act on runners without being obstacles: the gap's trigger volume, the
// walls that slow, the board that speeds up, the markers for bots and for the tutorial. The runner
// does the acting (its contact handling); these mostly say what they are.
#include "game/generation/collectables/Ring.h"
#include "game/generation/elements/DynamicGenerationElement.h"

namespace Kestro::Application::Generation {

// The trigger volume under a hole in the track: a runner that sinks deep enough into it dies.
class Gap : public DynamicGenerationElement {
  KESTRO_REFLECTED(Gap)
};

// A runner touching it multiplies its forward speed modification by the factor (0, as shipped: it
// stops, and gathers speed again from there).
class SpeedReducer : public DynamicGenerationElement {
  KESTRO_REFLECTED(SpeedReducer)

 public:
  float zSpeedReductionFactor = 0.0f;
  virtual float GetZSpeedReductionFactor() const { return zSpeedReductionFactor; }
};

class SpeedReducingWall : public SpeedReducer {
  KESTRO_REFLECTED(SpeedReducingWall)
};

// Every physics step a runner spends in its trigger adds to the runner's forward multiplier;
// entering it raises CharacterBoosted.
class AccelerationBoard : public DynamicGenerationElement {
  KESTRO_REFLECTED(AccelerationBoard)

 public:
  void OnTriggerEnter(Engine::Physics::Collider& other) override;
};

// Where bots must jump: found by their look-ahead, no behaviour of its own.
class BotJumpTrigger : public DynamicGenerationElement {
  KESTRO_REFLECTED(BotJumpTrigger)
};

// In front of the tutorial level's obstacles: a counted pole entering it raises TutorialTriggerEnter.
class TutorialTrigger : public DynamicGenerationElement {
  KESTRO_REFLECTED(TutorialTrigger)

 public:
  void OnCreate() override;
  void OnTriggerEnter(Engine::Physics::Collider& other) override;
  void OnTriggerExit(Engine::Physics::Collider& other) override;
  int GetPoolStartElementsCount() const override { return 1; }

 private:
  // A pole is three segments: it counts when its first segment enters, and again only after all
  // of them have left.
  const void* stickInside = nullptr;
  int partsInside = 0;
};

}  // namespace Kestro::Application::Generation
