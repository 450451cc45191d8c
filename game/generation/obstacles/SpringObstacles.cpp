/*
 * Animates spring obstacles by scaling their spring node when they are touched, while Update keeps
 * the glove at the spring point's world position. A contact first gives the common feedback and
 * then calls Bounce with a peak scale along the axis that suits the kind. Running tweens are
 * killed before a new bounce and on dispose, so that a pooled obstacle's old animation doesn't go
 * on writing its scale.
 */
#include "game/generation/obstacles/SpringObstacles.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/TweenManager.h"

namespace Kestro::Application::Generation {

using Engine::Tweening::Ease;

KESTRO_TYPE(SpringObstacle, "Kestro.Application.Generation.SpringObstacle", Obstacle)
void SpringObstacle::Reflect(Engine::TypeBuilder<SpringObstacle>& t) {
  t.field("glove", &SpringObstacle::glove)
      .field("spring", &SpringObstacle::spring)
      .field("springPoint", &SpringObstacle::springPoint);
}

void SpringObstacle::OnCreate() {
  Obstacle::OnCreate();
  springTween.Kill();
  if (spring) spring->transform().SetLocalScale(glm::vec3(1.0f));
  // A position no spring point will have, so the first Update places the glove even if nothing has
  // moved.
  lastSpringPoint = glm::vec3(1e9f);
}

void SpringObstacle::OnDispose() {
  springTween.Kill();
  Obstacle::OnDispose();
}

void SpringObstacle::Update() {
  Obstacle::Update();
  if (!glove || !springPoint) return;
  const glm::vec3 at = springPoint->transform().position();
  // An exact comparison is enough, as it only saves writing the glove's transform when the point
  // stood still.
  if (at == lastSpringPoint) return;
  lastSpringPoint = at;
  glove->transform().SetPosition(at);
}

// A touch in mid-bounce starts from the scale the spring has at that moment, because the old
// sequence is killed without resetting it. Without a spring node nothing plays.
void SpringObstacle::Bounce(const glm::vec3& peak, float upTime, float downTime) {
  if (!spring) return;
  springTween.Kill();
  auto& tweens = Tweens();
  Engine::Transform& t = spring->transform();
  auto& s = tweens.CreateSequence();
  s.Append(tweens.Scale(t, peak, upTime).SetEase(Ease::Linear))
      .Append(tweens.Scale(t, glm::vec3(1.0f), downTime).SetEase(Ease::OutElastic))
      .SetTarget(this);
  springTween = s.handle();
}

KESTRO_TYPE(BoxingGlove, "Kestro.Application.Generation.BoxingGlove", SpringObstacle)
void BoxingGlove::Reflect(Engine::TypeBuilder<BoxingGlove>&) {}

glm::vec3 BoxingGlove::GetPushVector(const glm::vec3&) { return {0.0f, 0.0f, -0.7f}; }

void BoxingGlove::OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision*) {
  Feedback(other);
  Bounce({1.0f, 1.0f, changedSpringScale()}, 0.05f, 0.8f);
}

KESTRO_TYPE(Springboard, "Kestro.Application.Generation.Springboard", SpringObstacle)
void Springboard::Reflect(Engine::TypeBuilder<Springboard>&) {}

// The board stretches along y instead, to the default scale of 3, and in a shorter 0.035 s.
void Springboard::OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision*) {
  Feedback(other);
  Bounce({1.0f, changedSpringScale(), 1.0f}, 0.035f, 0.8f);
}

KESTRO_TYPE(Trampoline, "Kestro.Application.Generation.Trampoline", Springboard)
void Trampoline::Reflect(Engine::TypeBuilder<Trampoline>&) {}

// At 30 degrees the push is about (0, 0.37, 0.56), trading height for forward speed compared with
// (0, 0.6, 0.3) when level. The angle is converted because glm expects radians.
glm::vec3 Trampoline::GetPushVector(const glm::vec3&) {
  const float angle = glm::radians(transform().eulerAngles().x);
  return glm::angleAxis(angle, glm::vec3(1, 0, 0)) * glm::vec3(0.0f, 0.6f, 0.3f);
}

void Trampoline::OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision* collision) {
  Springboard::OnContactStarted(other, collision);
  if (!spring) return;
  // This sequence has its own handle, as springTween belongs to the bounce that the base call has
  // just started.
  trampolineTween.Kill();
  auto& tweens = Tweens();
  Engine::Transform& t = spring->transform();
  auto& s = tweens.CreateSequence();
  s.Append(tweens.Scale(t, glm::vec3(1.0f, 3.0f, 1.0f), 0.15f).SetEase(Ease::InCirc))
      .Append(tweens.Scale(t, glm::vec3(1.0f), 0.3f).SetEase(Ease::OutCirc))
      .SetId(animateTrampolineName)
      .SetTarget(this);
  trampolineTween = s.handle();
}

void Trampoline::OnDispose() {
  // The base knows only springTween, so the trampoline's own sequence must be killed here.
  trampolineTween.Kill();
  Springboard::OnDispose();
}

}  // namespace Kestro::Application::Generation
