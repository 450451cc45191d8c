/*
 * Drives a one-shot obstacle through its pooled life. OnCreate puts the parts back in their open
 * pose and enables the collider, the first contact disables it and starts four animations, and
 * OnDispose stops them. The collider's enabled state doubles as the armed flag, and the tween
 * handles are kept so that an animation still running can be killed before the pose is reset.
 */
#include "game/generation/obstacles/Trap.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/TweenManager.h"

namespace Kestro::Application::Generation {

using Engine::Tweening::Ease;

KESTRO_TYPE(Trap, "Kestro.Application.Generation.Trap", Obstacle)
void Trap::Reflect(Engine::TypeBuilder<Trap>& t) {
  t.field("leftPart", &Trap::leftPart).field("rightPart", &Trap::rightPart).field("collider", &Trap::collider);
}

// The push is the same 0.7 towards negative z whatever side the subject stands on, so the position
// is ignored.
glm::vec3 Trap::GetPushVector(const glm::vec3&) { return {0.0f, 0.0f, -0.7f}; }

// A collider already assigned through the reflected field is kept; the search through the children
// is the fallback.
void Trap::Awake() {
  Obstacle::Awake();
  if (!collider) collider = GetComponentInChildren<Engine::Physics::Collider>(true);
}

void Trap::KillTweens() {
  for (auto& j : jaws) j.Kill();
  turn.Kill();
  hop.Kill();
}

// Tweens are killed before the angles are written, or one still running would turn the parts again
// after the reset. Of the trap's own rotation just y is cleared, the one angle a spring changes.
void Trap::OnCreate() {
  Obstacle::OnCreate();
  KillTweens();
  if (leftPart) leftPart->transform().SetLocalEulerAngles(glm::vec3(0.0f));
  if (rightPart) rightPart->transform().SetLocalEulerAngles(glm::vec3(0.0f));
  glm::vec3 euler = transform().localEulerAngles();
  euler.y = 0.0f;
  transform().SetLocalEulerAngles(euler);
  if (collider) collider->SetEnabled(true);
}

void Trap::OnDispose() {
  KillTweens();
  Obstacle::OnDispose();
}

// False as well when no collider was found.
bool Trap::IsArmed() const { return collider && collider->enabled(); }

void Trap::OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision*) {
  Feedback(other);
  if (collider) collider->SetEnabled(false);
  auto& tweens = Tweens();
  if (leftPart)
    jaws[0] = tweens.RotateLocal(leftPart->transform(), {-finishAngle, 0.0f, 0.0f}, animationTime)
                  .SetEase(Ease::InCubic).SetTarget(this).handle();
  if (rightPart)
    jaws[1] = tweens.RotateLocal(rightPart->transform(), {finishAngle, 0.0f, 0.0f}, animationTime)
                  .SetEase(Ease::InCubic).SetTarget(this).handle();
  Engine::Random& random = world().random();
  // The current x and z angles are kept as the tween's target; y is replaced by the drawn angle,
  // not added to.
  glm::vec3 euler = transform().localEulerAngles();
  euler.y = random.Range(-50.0f, 50.0f);
  turn = tweens.RotateLocal(transform(), euler, 0.36f).SetEase(Ease::OutCubic).SetTarget(this).handle();
  // The height also sets the pace: r = 2 rises for 0.3 and falls for 0.5. The two moves cancel
  // out, so a finished hop ends at the height it began.
  const float r = random.Range(1.5f, 2.5f);
  auto& s = tweens.CreateSequence();
  s.Append(tweens.MoveLocalBy(transform(), {0.0f, r, 0.0f}, 0.15f * r).SetEase(Ease::OutCubic))
      .Append(tweens.MoveLocalBy(transform(), {0.0f, -r, 0.0f}, 0.25f * r).SetEase(Ease::OutBounce))
      .SetTarget(this);
  hop = s.handle();
}

}  // namespace Kestro::Application::Generation
