/*
 * Pulses a ring until the runner passes through, then plays a burst and destroys it.
 * Ring::OnCreate starts three endless tweens, for the plane's alpha, the mesh's alpha and the
 * scale; Ring::OnTriggerEnter stops them and starts the closing sequence. ScalableChild is the
 * part that grows and fades at that moment, and a plank's bar drives one too. Its owner calls
 * OnReset to hide it and StartAnimation to play it, in that order for each use.
 */
#include "game/generation/collectables/Ring.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/TweenManager.h"
#include "framework/resources/scenes/CameraManager.h"
#include "game/core/Events.h"
#include "game/runners/Player.h"

namespace Kestro::Application::Generation {

using Engine::Tweening::Ease;
using Engine::Tweening::LoopType;

// ---- ScalableChild -------------------------------------------------------------------------------

KESTRO_TYPE(ScalableChild, "Kestro.Application.Generation.ScalableChild", Kestro::Entities::Node)
void ScalableChild::Reflect(Engine::TypeBuilder<ScalableChild>& t) {
  t.field("meshRenderer", &ScalableChild::meshRenderer)
      .field("childAnimationTime", &ScalableChild::childAnimationTime)
      .field("finishScale", &ScalableChild::finishScale);
}

// Looks the renderer up on first need, so OnReset and StartAnimation can both call it at no
// further cost once it is found.
void ScalableChild::CreateCache() {
  if (!meshRenderer) meshRenderer = GetComponentInChildren<Engine::Render::MeshRenderer>(true);
}

void ScalableChild::SetMpBlock(const Engine::Render::MaterialPropertyBlock& block) {
  mpBlock = block;
  if (meshRenderer) meshRenderer->SetPropertyBlock(mpBlock);
}

// Changes the main colour entry alone, so other values given through SetMpBlock stay in the block.
void ScalableChild::SetAlpha(float alpha) {
  mpBlock.SetColor(materialMainColorName, Engine::Color(1.0f, 1.0f, 1.0f, alpha));
  if (meshRenderer) meshRenderer->SetPropertyBlock(mpBlock);
}

// The tweens are killed before the scale is set, or a running grow would overwrite it.
// StartAnimation doesn't set the scale itself and relies on this 1.0 as its starting size.
void ScalableChild::OnReset() {
  CreateCache();
  fade.Kill();
  grow.Kill();
  if (meshRenderer) meshRenderer->SetPropertyBlock(mpBlock);
  transform().SetLocalScale(glm::vec3(1.0f));
  object().SetActive(false);
}

void ScalableChild::StartAnimation() {
  CreateCache();
  object().SetActive(true);
  // Set at once, because the block may still hold the zero alpha of the last fade.
  SetAlpha(1.0f);
  fade = Tweens().Float(1.0f, 0.0f, childAnimationTime, [this](float a) { SetAlpha(a); }, this).handle();
  grow = Tweens().Scale(transform(), finishScale, childAnimationTime).SetTarget(this).handle();
}

// ---- Ring --------------------------------------------------------------------------------------

KESTRO_TYPE(Ring, "Kestro.Application.Generation.Ring", DynamicGenerationElement)
void Ring::Reflect(Engine::TypeBuilder<Ring>& t) {
  t.field("plane", &Ring::plane).field("mesh", &Ring::mesh).field("child", &Ring::child).field("ringParticle", &Ring::ringParticle);
}

void Ring::Awake() {
  DynamicGenerationElement::Awake();
  if (mesh) material = mesh->material();
  collider = GetComponent<Engine::Physics::Collider>();
}

void Ring::StopTweens() {
  planePulse.Kill();
  meshPulse.Kill();
  scalePulse.Kill();
  burst.Kill();
}

void Ring::OnCreate() {
  DynamicGenerationElement::OnCreate();
  // Includes the burst, whose Destroy callback must not reach a ring laid anew.
  StopTweens();
  collected = false;
  if (material) material->renderQueue = 2000;
  if (collider) collider->SetEnabled(true);
  if (child) child->OnReset();
  auto& tweens = Tweens();
  if (plane) {
    // Alpha rises to 0.4 in 0.35 s and falls back in the next 0.35 s. The mesh and scale pulses
    // below share this timing, so all three swell together.
    planePulse = tweens.Float(0.0f, 0.4f, 0.35f, [this](float a) {
                         planeBlock.SetColor(materialMainColorName, Engine::Color(1.0f, 1.0f, 1.0f, a));
                         plane->SetPropertyBlock(planeBlock);
                       }, this)
                     .SetLoops(-1, LoopType::Yoyo)
                     .handle();
  }
  if (mesh) {
    meshPulse = tweens.Float(0.0f, 0.4f, 0.35f, [this](float a) {
                        mpBlock.SetColor(materialFinalColorName, Engine::Color(1.0f, 1.0f, 1.0f, a));
                        mesh->SetPropertyBlock(mpBlock);
                      }, this)
                    .SetLoops(-1, LoopType::Yoyo)
                    .handle();
  }
  // The starting size has to be set first, as the pulse swings between it and 1.3.
  transform().SetLocalScale(glm::vec3(1.2f));
  scalePulse = tweens.Scale(transform(), 1.3f, 0.35f)
                   .SetEase(Ease::InOutSine)
                   .SetLoops(-1, LoopType::Yoyo)
                   .SetTarget(this)
                   .handle();
}

void Ring::LateUpdate() {
  DynamicGenerationElement::LateUpdate();
  if (!plane) return;
  const Engine::Render::Camera* camera = Kestro::Managers::CameraManager::GetEngineCamera();
  if (!camera) return;
  // Only the distance along z counts, on either side of the camera. Up close the plane is switched
  // off while the rest of the ring stays visible.
  const float gap = std::abs(camera->transform().position().z - plane->transform().position().z);
  plane->SetEnabled(gap > discHiddenWithin);
}

void Ring::OnDispose() {
  StopTweens();
  DynamicGenerationElement::OnDispose();
}

void Ring::OnTriggerEnter(Engine::Physics::Collider& other) {
  if (collected || !other.GetComponent<Entities::Player>()) return;
  collected = true;
  startPosition = transform().position();
  if (collider) collider->SetEnabled(false);
  // Has to come before the burst is made: the scale pulse writes the same scale, and StopTweens
  // would kill the new sequence as well.
  StopTweens();
  if (ringParticle) ringParticle->Play();
  if (child) child->StartAnimation();
  Events::RingCollected().Call();
  auto& tweens = Tweens();
  auto& s = tweens.CreateSequence();
  // Growth starts from the size the pulse had reached: 1.2 goes to 1.8, and 1.3 to 1.95. Half a
  // second of growing and half a second of shrinking put Destroy 1 s after the touch.
  s.Append(tweens.Scale(transform(), transform().localScale() * 1.5f, 0.5f))
      .Append(tweens.Scale(transform(), 0.0f, 0.5f).SetEase(Ease::InCubic))
      .AppendCallback([this] { Destroy(); })
      .SetTarget(this);
  burst = s.handle();
}

}  // namespace Kestro::Application::Generation
