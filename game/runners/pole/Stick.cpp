#include "game/runners/pole/Stick.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"
#include "framework/resources/pools/IPoolable.h"
#include "framework/resources/scenes/MeshesManager.h"
#include "framework/scene/TweensManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/generation/elements/DynamicGenerationElement.h"
#include "game/generation/obstacles/Obstacles.h"
#include "game/rewards/store/ItemsManager.h"
#include "game/runners/Character.h"
#include "game/runners/Player.h"
#include "game/runners/pole/StickPart.h"
#include "game/runners/pole/StickSpawner.h"
#include "game/tutorial/TutorialManager.h"

namespace Kestro::Application::Entities {

using Engine::Tweening::Ease;

KESTRO_TYPE(Stick, "Kestro.Application.Entities.Stick", Element)
void Stick::Reflect(Engine::TypeBuilder<Stick>& t) {
  t.tag(Kestro::Managers::IPoolable::tag)
      .field("stickStart", &Stick::stickStart)
      .field("stickCenter", &Stick::stickCenter)
      .field("stickEnd", &Stick::stickEnd)
      .field("graphs", &Stick::graphs)
      .field("skin", &Stick::skin);
}

namespace {
void SetLocalRotationX(Engine::Transform& t, float degrees) {
  glm::vec3 e = t.localEulerAngles();
  e.x = degrees;
  t.SetLocalEulerAngles(e);
}
}  // namespace

float Stick::ChargeTime() { return Managers::SettingsManager::application().characterStickChargeTimeMax; }

void Stick::Awake() {
  Element::Awake();
  groundMask_ = world().GetMask({groundLayerName});
  tweens_.reserve(16);
}

void Stick::OnCreate() {
  Element::OnCreate();
  transform().SetLocalEulerAngles(glm::vec3(180.0f, 0.0f, 0.0f));
  for (Engine::Transform* bone : graphs)
    if (bone) bone->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void Stick::Subscribe() {
  Element::Subscribe();
  Events::StoreItemSelected() += Subscriber(this, &Stick::OnStoreItemSelected);
}

void Stick::Unsubscribe() {
  Events::StoreItemSelected() -= Subscriber(this, &Stick::OnStoreItemSelected);
  Element::Unsubscribe();
}

void Stick::OnStoreItemSelected(Managers::ItemCell*) { UpdateSkin(); }

// The player's pole wears the chosen store item; every other pole the rivals' one.
void Stick::UpdateSkin() {
  if (!skin) return;
  const bool player = dynamic_cast<Player*>(linkedCharacter) != nullptr;
  const std::string mesh = Managers::ItemsManager::GetStickItemFor(player).data.GetMesh();
  if (!mesh.empty()) skin->sharedMesh = &Kestro::Managers::MeshesManager::GetMeshesByName(mesh);
}

void Stick::Keep(Engine::Tweening::Tween& tween) {
  // Handles of ended tweens are dropped first, so the list stays as long as the live ones.
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& h) { return !h.IsActive(); }),
                tweens_.end());
  tweens_.push_back(tween.handle());
}

void Stick::StopAllTweens() {
  for (const auto& h : tweens_) h.Kill();
  tweens_.clear();
}

void Stick::BindToCharacter(Character& character, float stickEndHeight) {
  linkedCharacter = &character;
  releaseTimer_.Kill();
  if (character.stickSpawner) transform().SetPosition(character.stickSpawner->transform().position());
  OnReset();
  glm::vec3 tip = stickEnd->transform().position();
  tip.y = stickEndHeight;
  stickEnd->transform().SetPosition(tip);
  UpdateSkin();
}

void Stick::OnReset() {
  for (StickPart* part : {stickStart, stickCenter, stickEnd}) part->OnReset();
  // Off and on again: the parts come back as fresh bodies at their reset pose.
  Deactivate();
  Activate();
  RunBehaviour();
}

void Stick::SetStickPosition(const glm::vec3& position) {
  stickStart->transform().SetPosition(position);
  // The start is moved by hand; the free parts hanging on it must not have gone to sleep.
  for (StickPart* part : {stickCenter, stickEnd})
    if (Engine::Physics::Rigidbody* body = part->body()) body->WakeUp();
}
glm::vec3 Stick::GetStickPosition() { return stickStart->transform().position(); }

void Stick::RunBehaviour() {
  isJumpAnimation = false;
  StopAllTweens();
  transform().SetLocalEulerAngles(glm::vec3(180.0f, 0.0f, 0.0f));
  stickStart->DisableCollider();
  stickCenter->DisableCollider();
  stickStart->Freeze();
  stickCenter->Unfreeze();
  stickEnd->Unfreeze();
  SetLocalRotationX(stickStart->transform(), 0.0f);
  SetLocalRotationX(stickEnd->transform(), 0.0f);
}

bool Stick::IsJumpAvailable() {
  auto* physics = world().GetSubsystem<Engine::Physics::PhysicsWorld>();
  if (!physics) return false;
  const auto hit = physics->Raycast(stickEnd->transform().position() + glm::vec3(0, 0.5f, 0), glm::vec3(0, -1, 0),
                                    2.5f, groundMask_, Engine::Physics::QueryTriggers::Ignore);
  groundHit = hit ? *hit : Engine::Physics::RaycastHit{};
  return hit.has_value();
}

void Stick::Jump() {
  isJumpAnimation = true;
  auto& tweens = Tweens();
  tweens.Kill(&stickStart->transform());
  tweens.Kill(&stickEnd->transform());
  StopAllTweens();
  stickStart->Freeze();
  stickEnd->Freeze();
  Engine::Transform& tip = stickEnd->transform();
  const float d = tip.position().y - (groundHit.point.y - 0.05f);
  // In the carrying rotation local +y points down: a local move by d puts the tip on the ground.
  const float plantTime = Managers::TutorialManager::isCurrentLevelTutorial() ? 0.2f : 0.0f;
  const glm::vec3 planted = tip.localPosition() + glm::vec3(0.0f, d, 0.0f);
  if (plantTime > 0.0f) {
    Keep(tweens.CreateSequence()
             .Append(tweens.MoveLocalBy(tip, glm::vec3(0.0f, d, 0.0f), plantTime))
             .SetIgnoreTimeScale(true));
  } else {
    tip.SetLocalPosition(planted);
  }
  MoveAll(-planted);
  BendStickUp();
  RotateStick();
  SqueezeStick();
}

// With the carrying rotation (180, 0, 0) about x, a local shift of minus the planted tip's local
// position is, in the world, the tip's offset from the pole's origin: every part moves back by it
// within the pole and the pole's origin moves on by it, so the parts stay where they are and the
// origin, about which the swing turns, comes to rest on the planted tip.
void Stick::MoveAll(const glm::vec3& shift) {
  for (StickPart* part : {stickStart, stickCenter, stickEnd})
    part->transform().SetLocalPosition(part->transform().localPosition() + shift);
  transform().SetPosition(transform().position() + shift);
}

void Stick::BendStickUp() {
  const float t = ChargeTime();
  auto& tweens = Tweens();
  stickCenter->SetForce(0.0f, 100.0f, 0.0f);
  SetLocalRotationX(stickStart->transform(), -15.0f);
  SetLocalRotationX(stickEnd->transform(), 15.0f);
  Keep(tweens.RotateLocalBy(stickStart->transform(), glm::vec3(-10.0f, 0, 0), 0.3f * t));
  Keep(tweens.CreateSequence()
           .Append(tweens.RotateLocalBy(stickEnd->transform(), glm::vec3(10.0f, 0, 0), 0.3f * t))
           .Append(tweens.RotateLocalBy(stickEnd->transform(), glm::vec3(-10.0f, 0, 0), 0.4f * t)));
  Events::CharacterStickBendStarted().Call(linkedCharacter);
}

void Stick::RotateStick() {
  Keep(Tweens()
           .RotateLocalBy(transform(), glm::vec3(stickEndRotationAngle, 0, 0), ChargeTime())
           .SetEase(Ease::InOutQuad));
}

void Stick::SqueezeStick() {
  const float t = ChargeTime();
  auto& tweens = Tweens();
  Engine::Transform& start = stickStart->transform();
  Keep(tweens.MoveLocalBy(start, glm::vec3(0, 0, -0.7f), 0.3f * t).SetEase(Ease::OutSine));
  Keep(tweens.CreateSequence()
           .AppendInterval(0.3f * t)
           .Append(tweens.MoveLocalBy(start, glm::vec3(0, 0, 0.7f), 0.4f * t).SetEase(Ease::InOutSine)));
}

void Stick::ReleaseStick() {
  linkedCharacter = nullptr;
  StopAllTweens();
  AlignStartWithTip();
  Engine::Random& random = world().random();
  const glm::vec3 f(random.Range(-100.0f, 100.0f), random.Range(100.0f, 1000.0f), random.Range(300.0f, 700.0f));
  for (StickPart* part : {stickStart, stickCenter, stickEnd}) part->UnfreezeAll(f);
  releaseTimer_.Kill();
  releaseTimer_ = Tweens().DelayedCall(releaseLifetime, [this] { Destroy(); }).SetTarget(this).handle();
}

// The springs hold the center and the tip where they lie in the start's own frame. A planted pole
// turns its start to bend (and the swing turns it further), so by the drop that frame points well
// past the tip, often below the floor: freed, the springs would fling the tip there. Turning the
// start to point at the tip puts the springs' rest on the pole as it is; the drawn curve goes
// through the parts' positions only, so nothing shows.
void Stick::AlignStartWithTip() {
  const auto* joint = stickEnd->GetComponent<Engine::Physics::Joint>();
  if (!joint) return;
  Engine::Transform& start = stickStart->transform();
  const glm::vec3 toTip = stickEnd->transform().position() - start.position();
  const glm::vec3 rest = start.rotation() * joint->connectedAnchor;
  if (glm::dot(toTip, toTip) < 1e-6f || glm::dot(rest, rest) < 1e-6f) return;
  start.SetRotation(glm::rotation(glm::normalize(rest), glm::normalize(toTip)) * start.rotation());
}

void Stick::SetStoreConstraints() {
  stickStart->Freeze();
  stickCenter->UnfreezeAll();
  stickEnd->UnfreezeAll();
}

void Stick::OnStickInteration(Engine::Physics::Collider* collider, const Engine::Physics::Collision* collision) {
  if (!collider) return;
  auto* element = collider->GetComponentInParent<Generation::DynamicGenerationElement>();
  if (!element) return;
  if (dynamic_cast<Generation::Springboard*>(element)) return;
  if (linkedCharacter) linkedCharacter->OnInteraction(collider, true, collision);
}

void Stick::LateUpdate() {
  DrawStick();
  if (stickStart->isFreezed) {
    Engine::Transform& t = stickStart->transform();
    glm::vec3 e = t.localEulerAngles();
    e.x = Kestro::Entities::Base::LerpAngle(e.x, -5.0f, 0.05f);
    t.SetLocalEulerAngles(e);
  }
}

void Stick::DrawStick() {
  const glm::vec3 p0 = stickStart->transform().position();
  const glm::vec3 p1 = stickCenter->transform().position();
  const glm::vec3 p2 = stickEnd->transform().position();
  auto curve = [&](float t) { return glm::mix(glm::mix(p0, p1, t), glm::mix(p1, p2, t), t); };
  midPoint = curve(0.5f);
  const std::size_t n = graphs.size();
  for (std::size_t k = 0; k < n; ++k) {
    Engine::Transform* bone = graphs[k];
    if (!bone) continue;
    const glm::vec3 here = curve(static_cast<float>(k) / static_cast<float>(n));
    const glm::vec3 next = curve(static_cast<float>(k + 1) / static_cast<float>(n));
    bone->SetPosition(here);
    const glm::vec3 dir = next - here;
    // The tube runs along each bone's +y: turn +y onto the curve's direction.
    if (glm::dot(dir, dir) > 1e-10f) bone->SetRotation(glm::rotation(glm::vec3(0, 1, 0), glm::normalize(dir)));
  }
}

}  // namespace Kestro::Application::Entities
