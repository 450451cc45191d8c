/*
 * Pops a crown mesh in with a bouncing scale and keeps it turning until it is hidden. Awake
 * records the mesh's full size, each enable starts from the hidden state, and Show and Hide switch
 * between the two. Tweens carry the mesh's transform as their target, so one Kill on it ends them
 * together.
 */
#include "game/runners/effects/Crown.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"
#include "framework/scene/TweensManager.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(Crown, "Kestro.Application.Entities.Crown", Entity)
void Crown::Reflect(Engine::TypeBuilder<Crown>& t) {
  t.field("mesh", &Crown::mesh).field("particleContainer", &Crown::particleContainer);
}

void Crown::Awake() {
  Entity::Awake();
  // Has to be read before OnEnable sets the scale to zero, or Show would grow the crown to
  // nothing.
  if (mesh) defScale = mesh->transform().localScale();
}

void Crown::OnEnable() {
  Entity::OnEnable();
  if (particleContainer) particleContainer->Deactivate();
  if (mesh) {
    mesh->transform().SetLocalScale(glm::vec3(0.0f));
    mesh->Deactivate();
  }
  shown_ = false;
}

void Crown::Show() {
  shown_ = true;
  if (particleContainer) particleContainer->Activate();
  if (!mesh) return;
  mesh->Activate();
  auto& tweens = Kestro::Managers::TweensManager::Library(world());
  Engine::Transform& t = mesh->transform();
  // A repeated Show restarts the pop and the turn instead of stacking new tweens on running ones.
  tweens.Kill(&t);
  // Only x is used, so the mesh ends uniformly scaled: with x = 2 it goes to 2.2, 1.9, then 2.
  const float s = defScale.x;
  tweens.CreateSequence()
      .Append(tweens.Scale(t, 1.1f * s, 0.14f).SetEase(Engine::Tweening::Ease::OutSine))
      .Append(tweens.Scale(t, 0.95f * s, 0.175f).SetEase(Engine::Tweening::Ease::InOutSine))
      .Append(tweens.Scale(t, s, 0.105f).SetEase(Engine::Tweening::Ease::InOutSine))
      .SetTarget(&t);
  // The quick opening turn, then the slow endless one from where it ended (two turns of the same
  // transform at once would each set the angle, and the slow one would hide the quick one).
  tweens.RotateLocalBy(t, glm::vec3(0, 70, 0), 0.28f)
      .SetEase(Engine::Tweening::Ease::InOutSine)
      .SetTarget(&t)
      .OnComplete([this, &t] {
        // Keeps the endless turn from starting on a crown hidden meanwhile.
        if (!shown_) return;
        Kestro::Managers::TweensManager::Library(world())
            .RotateLocalBy(t, glm::vec3(0, 70, 0), 0.6f)
            .SetLoops(-1, Engine::Tweening::LoopType::Incremental)
            .SetTarget(&t);
      });
}

void Crown::Hide() {
  shown_ = false;
  if (particleContainer) particleContainer->Deactivate();
  if (!mesh) return;
  Kestro::Managers::TweensManager::Library(world()).Kill(&mesh->transform());
  // The next Show grows from zero again.
  mesh->transform().SetLocalScale(glm::vec3(0.0f));
  mesh->Deactivate();
}

}  // namespace Kestro::Application::Entities
