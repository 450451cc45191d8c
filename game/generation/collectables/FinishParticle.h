#pragma once
// Confetti at the finish: while it is laid it waits for the level to be won, then bursts.
#include "game/generation/obstacles/ObstacleBase.h"

namespace Engine::Render {
class ParticleSystem;
}

namespace Kestro::Application::Generation {

class FinishParticle : public Obstacle {
  KESTRO_REFLECTED(FinishParticle)

 public:
  Engine::Render::ParticleSystem* particles = nullptr;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnLevelSucceed(std::int32_t level, std::int32_t place);
  int GetPoolStartElementsCount() const override { return 2; }
};

}  // namespace Kestro::Application::Generation
