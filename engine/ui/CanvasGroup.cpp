/*
 * Answers what the groups on an object and its parents add up to, by climbing from the object to
 * the root.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Object.h"

namespace Engine::UI {

KESTRO_TYPE(CanvasGroup, "Engine.UI.CanvasGroup", Behaviour)
void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

float CanvasGroup::EffectiveAlpha(const Object& object) {
  float a = 1.0f;
  // The climb starts at the object itself, so its own groups count: 0.5 here and 0.5 on a parent
  // give 0.25.
  for (const Object* o = &object; o; o = o->parent())
    for (auto* g : o->GetComponents<CanvasGroup>())
      if (g->IsActiveAndEnabled()) a *= g->alpha;
  return a;
}

bool CanvasGroup::IsInteractable(const Object& object) {
  for (const Object* o = &object; o; o = o->parent())
    for (auto* g : o->GetComponents<CanvasGroup>())
      if (g->IsActiveAndEnabled() && !g->interactable) return false;
  return true;
}

}  // namespace Engine::UI
