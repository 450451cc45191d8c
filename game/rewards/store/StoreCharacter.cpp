/*
 * Plays the drop of the store's runner and its landing. StartFallAnimation sets the flying pose
 * and starts a tween, whose end calls Land; Land switches to idle, brings out the pole and raises
 * the event. The pole's mesh is fetched from ItemsManager at the landing, so it shows the choice
 * valid at that moment. The caller places the character before starting the fall, because the
 * tween moves it from where it stands.
 */
#include "game/rewards/store/StoreCharacter.h"

#include <stdexcept>

#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/resources/pools/IPoolable.h"
#include "framework/resources/scenes/MeshesManager.h"
#include "game/core/Events.h"
#include "game/rewards/store/ItemsManager.h"

namespace Kestro::Application::Entities {

using Engine::Tweening::Ease;

KESTRO_TYPE(StoreCharacter, "Kestro.Application.Entities.StoreCharacter", Entity)

void StoreCharacter::Reflect(Engine::TypeBuilder<StoreCharacter>& t) {
  // `animator` is not listed because OnCreate looks it up among the children.
  t.tag(Kestro::Managers::IPoolable::tag)
      .field("figure", &StoreCharacter::figure)
      .field("stick", &StoreCharacter::stick)
      .field("landingParticles", &StoreCharacter::landingParticles);
}

void StoreCharacter::OnCreate() {
  Entity::OnCreate();
  // May find nothing, so each later use tests for null.
  animator = GetComponentInChildren<Engine::Animation::Animator>(true);
  // The pole comes with the landing.
  if (stick) stick->Deactivate();
}

void StoreCharacter::UpdateStick() {
  if (!stick) return;
  const std::string mesh = Managers::ItemsManager::GetStickItemFor(true).data.GetMesh();
  if (mesh.empty()) return;
  try {
    // The lookup stands before the assignment, so when it throws the old mesh is still in place.
    Engine::Render::Mesh* m = &Kestro::Managers::MeshesManager::GetMeshesByName(mesh);
    if (auto* r = stick->GetComponent<Engine::Render::MeshRenderer>()) r->mesh = m;
  } catch (const std::out_of_range&) {
    // Shipped looks name shipped meshes; keep the mesh it has.
  }
}

void StoreCharacter::StartFallAnimation(const glm::vec3& landPoint) {
  // Stops tweens still running on this character, so an earlier fall can't pull it along with the
  // new one.
  StopTweens(true, false);
  if (animator) {
    animator->SetBool(jumpParameter, true);
    animator->Play(flyState, -1, 0.5f);
  }
  SetRotation(0.0f, landingRotationY, 0.0f);
  // InCubic covers the cube of the elapsed share: from height 3 to 0, half the time (0.25 s)
  // covers 0.125 of the way, leaving it at 2.625. The lambda holds `this`, so the character has to
  // outlive the tween.
  Sequence({Move(fallTime, landPoint).SetEase(Ease::InCubic), Finish([this] { Land(); })});
}

void StoreCharacter::Land() {
  if (landingParticles) landingParticles->Play();
  // Clearing the jump also plays the controller's landing squash.
  if (animator) {
    animator->SetBool(jumpParameter, false);
    animator->Play(idleState);
  }
  // The mesh is set before the pole appears, so the previous one isn't shown first.
  UpdateStick();
  if (stick) stick->Activate();
  // Raised last, so listeners find the runner already idle with its pole.
  Events::StoreCharacterLanded().Call();
}

}  // namespace Kestro::Application::Entities
