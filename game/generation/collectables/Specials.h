#pragma once
// Track elements that act on runners without being obstacles, as far as runners read them: the
// gap's trigger volume, the wall that slows, the board that speeds up, and the ring.
#include "game/generation/elements/DynamicGenerationElement.h"

namespace Kestro::Application::Generation {

// The trigger volume under a hole in the track: a runner that sinks deep enough into it dies.
class Gap : public DynamicGenerationElement {
  KESTRO_REFLECTED(Gap)
};

class SpeedReducingWall : public DynamicGenerationElement {
  KESTRO_REFLECTED(SpeedReducingWall)

 public:
  float zSpeedReductionFactor = 0.5f;  // authored per template
  virtual float GetZSpeedReductionFactor() const { return zSpeedReductionFactor; }
};

// Every physics step a runner spends in its trigger adds to the runner's forward multiplier.
class AccelerationBoard : public DynamicGenerationElement {
  KESTRO_REFLECTED(AccelerationBoard)
};

// The player passing through it is boosted forward and up.
class Ring : public DynamicGenerationElement {
  KESTRO_REFLECTED(Ring)
};

}  // namespace Kestro::Application::Generation
