#pragma once
// Pooled bursts that obstacles leave: the spark where a runner touched one, and the bang of a
// bomb or a cannon shot. Simple looks for now; both go back to their pools on their own.
#include "game/runners/effects/Effects.h"

namespace Engine::Render {
class Light;
}

namespace Kestro::Application::Entities {

// A spark where an obstacle was touched; back to its pool after 2 s.
class CollisionParticle : public PoolableParticle {
  KESTRO_REFLECTED(CollisionParticle)
};

// A flash and a puff of smoke; its light flares from 3 to 0 over lightTime, back after 4 s.
class BangParticle : public PoolableParticle {
  KESTRO_REFLECTED(BangParticle)

 public:
  Engine::Render::Light* point = nullptr;
  float lightTime = 0.3f;

  void OnCreate() override;
  int GetPoolStartElementsCount() const override { return 5; }

 private:
  Engine::Tweening::TweenHandle flare_;
};

}  // namespace Kestro::Application::Entities
