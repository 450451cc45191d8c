#pragma once
// Lasers and tesla arcs: their body kills whatever isDeadly says (the runner decides that), and
// their light flickers between 70 % and 100 % of its authored intensity every frame.
#include "game/generation/obstacles/ObstacleBase.h"

namespace Engine::Render {
class Light;
}

namespace Kestro::Application::Generation {

class FlickeringObstacle : public Obstacle {
  KESTRO_REFLECTED(FlickeringObstacle)

 public:
  Engine::Render::Light* light = nullptr;
  float startLightIntensity = 1.0f;

  void Awake() override;
  void Update() override;
};

class LaserBase : public FlickeringObstacle {
  KESTRO_REFLECTED(LaserBase)

 public:
  void OnCreate() override;  // raises LaserCreated
};

class TeslaBase : public FlickeringObstacle {
  KESTRO_REFLECTED(TeslaBase)

 public:
  void OnCreate() override;  // raises TeslaCreated
};

}  // namespace Kestro::Application::Generation
