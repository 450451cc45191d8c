#pragma once
// A ring is a glowing gate the player's runner passes through for a boost (the runner's side
// gives the boost). It pulses while it waits; passed, it bursts: a fading copy grows out of it
// (the scalable child), it swells and shrinks away. Bots pass through without taking it.
#include <memory>

#include "engine/render/Material.h"
#include "engine/tween/TweenHandle.h"
#include "framework/scene/Node.h"
#include "game/generation/elements/DynamicGenerationElement.h"

namespace Engine::Render {
class MeshRenderer;
class ParticleSystem;
}  // namespace Engine::Render

namespace Kestro::Application::Generation {

// The fading copy that bursts out of a collected ring or a cleared plank bar.
class ScalableChild : public Kestro::Entities::Node {
  KESTRO_REFLECTED(ScalableChild)

 public:
  static constexpr const char* materialMainColorName = "_BaseColor";
  Engine::Render::MaterialPropertyBlock mpBlock;
  Engine::Render::MeshRenderer* meshRenderer = nullptr;
  float childAnimationTime = 0.8f;
  glm::vec3 finishScale{1.3f, 1.3f, 1.3f};

  void CreateCache();
  void SetMpBlock(const Engine::Render::MaterialPropertyBlock& block);
  void OnReset();          // hidden, scale 1
  void StartAnimation();   // shown; fades out while it grows to finishScale

 private:
  void SetAlpha(float alpha);
  Engine::Tweening::TweenHandle fade, grow;
};

class Ring : public DynamicGenerationElement {
  KESTRO_REFLECTED(Ring)

 public:
  static constexpr const char* materialMainColorName = "_BaseColor";
  static constexpr const char* materialFinalColorName = "_FinalColor";
  static constexpr float moveToCounterTime = 0.8f;
  // The disc is hidden while the camera is this close to its plane (along the track): the camera
  // following the runner through a ring would otherwise see the disc's tint fill the whole picture
  // for a few frames.
  static constexpr float discHiddenWithin = 3.0f;

  Engine::Render::MeshRenderer* plane = nullptr;
  Engine::Render::MeshRenderer* mesh = nullptr;
  ScalableChild* child = nullptr;
  Engine::Render::ParticleSystem* ringParticle = nullptr;
  Engine::Render::MaterialPropertyBlock mpBlock;
  glm::vec3 startPosition{0.0f};

  void Awake() override;
  void OnCreate() override;
  void OnDispose() override;
  void OnTriggerEnter(Engine::Physics::Collider& other) override;
  void LateUpdate() override;  // the disc shown or hidden by the camera's distance
  bool IsCollected() const { return collected; }

 private:
  void StopTweens();
  Engine::Render::Material* material = nullptr;  // the mesh's own instance
  Engine::Render::MaterialPropertyBlock planeBlock;
  Engine::Tweening::TweenHandle planePulse, meshPulse, scalePulse, burst;
  Engine::Physics::Collider* collider = nullptr;
  bool collected = false;
};

}  // namespace Kestro::Application::Generation
