#pragma once
// The vaulting pole: a pooled entity of three physical segments held together by spring joints,
// drawn as a skinned mesh whose bones lie along the quadratic curve through the segments. The
// runner carries it (start frozen at the hands, center and tip free under physics), plants it
// (tip on the ground, the pole bending and swinging 135 degrees over the charge time) and drops it
// (a ragdoll pushed by one random force, back to its pool 3.5 s later).
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/RaycastHit.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/entities/Entity.h"

namespace Engine::Render {
class SkinnedMeshRenderer;
}
namespace Kestro::Application::Managers {
class ItemCell;
}

namespace Kestro::Application::Entities {

class Character;
class StickPart;

class Stick : public Element {
  KESTRO_REFLECTED(Stick)

 public:
  static constexpr float stickEndRotationAngle = 135.0f;
  static constexpr const char* groundLayerName = "Ground";
  static constexpr float releaseLifetime = 3.5f;

  // ---- set on the template -----------------------------------------------------------------
  StickPart* stickStart = nullptr;
  StickPart* stickCenter = nullptr;
  StickPart* stickEnd = nullptr;
  std::vector<Engine::Transform*> graphs;  // the mesh's bones, start to tip
  Engine::Render::SkinnedMeshRenderer* skin = nullptr;

  glm::vec3 midPoint{0.0f};
  Character* linkedCharacter = nullptr;
  bool isJumpAnimation = false;

  virtual void OnStoreItemSelected(Managers::ItemCell* cell);
  virtual void BindToCharacter(Character& character, float stickEndHeight);
  virtual void UpdateSkin();
  // Moves the start part (the hands' end) to a world position.
  virtual void SetStickPosition(const glm::vec3& position);
  virtual glm::vec3 GetStickPosition();

  void RunBehaviour();
  void Jump();
  void ReleaseStick();
  // The tip is over ground (a ray from 0.5 above it, 2.5 long, on "Ground").
  bool IsJumpAvailable();
  bool CheckGround() { return IsJumpAvailable(); }
  void SetStoreConstraints();
  // Adds the shift to every part's placement, then to the pole's own position (see the .cpp).
  void MoveAll(const glm::vec3& shift);
  const Engine::Physics::RaycastHit& GetGroundHit() const { return groundHit; }

  // A contact of one of its parts: passed on to the holding runner as a pole contact.
  void OnStickInteration(Engine::Physics::Collider* collider, const Engine::Physics::Collision* collision);

  void Awake() override;
  void OnCreate() override;
  void Subscribe() override;
  void Unsubscribe() override;
  void LateUpdate() override;
  int GetPoolStartElementsCount() const override { return 10; }

  // The vault's charge time T (settings), read on every plant.
  static float ChargeTime();

 protected:
  void OnReset();
  void BendStickUp();
  void RotateStick();
  void SqueezeStick();
  void DrawStick();
  void StopAllTweens();
  // Turns the start so that the tip's spring rests where the tip is (before a drop).
  void AlignStartWithTip();

  Engine::Physics::RaycastHit groundHit;

 private:
  std::vector<Engine::Tweening::TweenHandle> tweens_;  // every tween this pole started, for stopping
  Engine::Tweening::TweenHandle releaseTimer_;
  int groundMask_ = 0;
  void Keep(Engine::Tweening::Tween& tween);
};

}  // namespace Kestro::Application::Entities
