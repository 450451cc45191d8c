#pragma once
// The high-jump plank: a bar at a random height between two posts. The player's runner (or its
// pole) passing over the bar pays floor(height) x 5 coins; touching the bar itself knocks it
// down and pays nothing. Either way the boards under it turn over, one after the other, showing
// the result. A plank pays at most once each time it is laid.
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenHandle.h"
#include "framework/scene/Node.h"
#include "game/generation/elements/DynamicGenerationElement.h"

namespace Engine::Render {
class Mesh;
class MeshRenderer;
}  // namespace Engine::Render

namespace Kestro::Application::Entities {
class Player;
}

namespace Kestro::Application::Generation {

class ScalableChild;

class PlankBar : public Kestro::Entities::Node {
  KESTRO_REFLECTED(PlankBar)

 public:
  static constexpr const char* materialFinalColorName = "_FinalColor";
  glm::vec3 startPosition{0.0f};
  glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Engine::Physics::Rigidbody* rigidbody = nullptr;
  Engine::Render::MaterialPropertyBlock mpBlock;
  Engine::Render::MeshRenderer* meshRenderer = nullptr;
  ScalableChild* child = nullptr;
  Engine::Color defaultColor{1.0f, 1.0f, 1.0f, 0.0f};
  Engine::Color completeColor{0.3f, 1.0f, 0.4f, 0.6f};
  Engine::Color failColor{1.0f, 0.25f, 0.2f, 0.6f};

  void Awake() override;
  void OnCollisionEnter(const Engine::Physics::Collision& collision) override;
  void ResetBar();
  void Show(const Engine::Color& color);
  void Release();  // frees the rigid body so that the bar falls
};

class PlankBoard : public Kestro::Entities::Node {
  KESTRO_REFLECTED(PlankBoard)

 public:
  Engine::Render::Mesh* completeMesh = nullptr;
  Engine::Render::Mesh* failMesh = nullptr;
};

class Plank : public DynamicGenerationElement {
  KESTRO_REFLECTED(Plank)

 public:
  static constexpr int rewardStep = 5;
  static constexpr float minHeight = 2.5f;
  static constexpr float maxHeight = 11.25f;

  Kestro::Entities::Node* snap = nullptr;
  PlankBar* bar = nullptr;
  std::vector<PlankBoard*> boards;
  bool isActivated = false;
  float currentHeight = minHeight;

  void OnEnable() override;
  void OnDispose() override;
  void OnTriggerEnter(Engine::Physics::Collider& other) override;
  // Only the first contact counts: over the bar without touching it pays, anything else fails.
  void ContactWithPlayer(Entities::Player& player, bool forceFail);
  // Puts the bar at a height (the random draw made when it is laid).
  void SetHeight(float height);
  // The coins a clean jump over the bar at `height` pays.
  static int Reward(float height);

 private:
  void TurnBoards(bool complete);
  std::vector<Engine::Tweening::TweenHandle> boardTweens;
};

}  // namespace Kestro::Application::Generation
