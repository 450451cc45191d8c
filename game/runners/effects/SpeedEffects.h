#pragma once
// Effects around the player's speed: the wind (speed lines in front of the camera) on a boost,
// and the perfect-vault bursts, one picked at random on every rise of the perfect series.
#include <cstdint>
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "game/core/entities/Entity.h"

namespace Engine::Render {
class ParticleSystem;
}

namespace Kestro::Application::Generation {
class Obstacle;
}

namespace Kestro::Application::Entities {

class Character;

class WindParticle : public Kestro::Entities::Node {
  KESTRO_REFLECTED(WindParticle)

 public:
  static constexpr float peakRate = 20.0f;

  void Awake() override;
  void Subscribe() override;
  void Unsubscribe() override;
  void OnReset();
  void OnCharacterBoosted(Character* character);
  float GetRate() const;

 protected:
  Engine::Render::ParticleSystem* particles = nullptr;

 private:
  void SetRate(float rate);
  Engine::Tweening::TweenHandle gust_;
};

class PerfectParticle : public Kestro::Entities::Node {
  KESTRO_REFLECTED(PerfectParticle)

 public:
  void Awake() override;
  void SetEmissionMultiplier(float multiplier);
  void PlayParticle();
  float GetEmissionMultiplier() const { return multiplier_; }
  int GetPlayCount() const { return playCount_; }
  Engine::Tweening::TweenHandle fade;

 protected:
  std::vector<Engine::Render::ParticleSystem*> myParticles;
  std::vector<float> particleDefaultDistanceEmissionRate;
  std::vector<float> particleDefaultTimeEmissionRate;

 private:
  float multiplier_ = 1.0f;
  int playCount_ = 0;
};

class PerfectParticleContainer : public Kestro::Entities::Node {
  KESTRO_REFLECTED(PerfectParticleContainer)

 public:
  void Start() override;
  void Subscribe() override;
  void Unsubscribe() override;
  void OnReset();
  void OnPlayerPerfectSeriesChanged(std::int32_t count);
  const std::vector<PerfectParticle*>& GetBursts() const { return particleSystems; }

 protected:
  std::vector<PerfectParticle*> particleSystems;
  float currentEmmisionMultiplier = 0.0f;

 private:
  void Collect();
};

// Plays on every contact its obstacle reports, from the obstacle's own mesh.
class JellyParticle : public Kestro::Entities::Node {
  KESTRO_REFLECTED(JellyParticle)

 public:
  void Awake() override;
  int GetPlayCount() const { return playCount_; }

 protected:
  Generation::Obstacle* owner = nullptr;
  Engine::Render::ParticleSystem* myParticle = nullptr;

 private:
  int playCount_ = 0;
};

}  // namespace Kestro::Application::Entities
