#pragma once
// One-shot effects a runner leaves behind, taken from pools and placed where they happen; each
// returns itself to its pool. Simple looks for now (a burst, a stone, a few chunks).
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "game/core/entities/Entity.h"

namespace Engine::Render {
class ParticleSystem;
class Light;
}

namespace Kestro::Application::Entities {

class RagDollPart;

// A particle burst that goes back to its pool after destroyTime seconds.
class PoolableParticle : public Element {
  KESTRO_REFLECTED(PoolableParticle)

 public:
  float destroyTime = 2.0f;
  Engine::Render::ParticleSystem* myParticle = nullptr;

  void Awake() override;
  void OnCreate() override;
  void OnDispose() override;
  int GetPoolStartElementsCount() const override { return 4; }

 private:
  Engine::Tweening::TweenHandle life_;
};

class BloodDiedParticle : public PoolableParticle {
  KESTRO_REFLECTED(BloodDiedParticle)

 public:
  static constexpr int raceReserve = 8;  // sleeping copies ready at each race's start
};
class BloodHitParticle : public PoolableParticle {
  KESTRO_REFLECTED(BloodHitParticle)
};
class TeslaHitParticle : public PoolableParticle {
  KESTRO_REFLECTED(TeslaHitParticle)
};

// Sparks where something struck an obstacle; back to its pool after 2 s.
class CollisionParticle : public Element {
  KESTRO_REFLECTED(CollisionParticle)

 public:
  static constexpr float lifeTime = 2.0f;
  static constexpr int raceReserve = 8;  // sleeping copies ready at each race's start
  void Awake() override;
  void OnCreate() override;
  void OnDispose() override;
  int GetPoolStartElementsCount() const override { return 4; }

 private:
  std::vector<Engine::Render::ParticleSystem*> systems_;
  Engine::Tweening::TweenHandle life_;
};

// An explosion (a cannon ball, a mine): a burst with a point light that flashes from 3 to 0 over
// lightTime; back to its pool after 4 s.
class BangParticle : public Element {
  KESTRO_REFLECTED(BangParticle)

 public:
  static constexpr float lifeTime = 4.0f;
  Engine::Render::Light* point = nullptr;  // set on the template
  float lightTime = 0.4f;                  // set on the template

  void Awake() override;
  void OnEnable() override;
  void OnCreate() override;
  void OnDispose() override;
  int GetPoolStartElementsCount() const override { return 5; }

 private:
  std::vector<Engine::Render::ParticleSystem*> systems_;
  Engine::Tweening::TweenHandle flash_;
  Engine::Tweening::TweenHandle life_;
};

// The runner's body scattered by a weapon or a laser: its parts are put back, pushed apart and
// the whole goes back to its pool after 10 s.
class CharacterMeat : public Element {
  KESTRO_REFLECTED(CharacterMeat)

 public:
  static constexpr float lifeTime = 10.0f;
  static constexpr int raceReserve = 24;  // sleeping copies ready at each race's start
  void Awake() override;
  void OnCreate() override;
  void OnDispose() override;
  int GetPoolStartElementsCount() const override { return 2; }

 private:
  std::vector<RagDollPart*> meatParts;
  Engine::Tweening::TweenHandle life_;
};

// A stone that drops onto the ground where a runner died and stays for 15 s.
class Gravestone : public Element {
  KESTRO_REFLECTED(Gravestone)

 public:
  static constexpr float lifeTime = 15.0f;
  static constexpr int raceReserve = 36;  // sleeping copies ready at each race's start
  static constexpr const char* groundLayerName = "Ground";
  void OnCreate() override;
  void OnDispose() override;
  int GetPoolStartElementsCount() const override { return 3; }

 private:
  Engine::Render::ParticleSystem* landingParticle = nullptr;
  Engine::Tweening::TweenHandle drop_;
  Engine::Tweening::TweenHandle life_;
};

}  // namespace Kestro::Application::Entities
