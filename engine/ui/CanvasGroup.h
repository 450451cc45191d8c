#pragma once
// Fades and gates a whole subtree: alpha multiplies down the tree; blocksRaycasts = false lets the
// pointer pass through every graphic below; interactable = false switches off controls below.
#include "engine/core/Component.h"

namespace Engine::UI {

class CanvasGroup : public Behaviour {
  KESTRO_REFLECTED(CanvasGroup)

 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Product of the alpha of every live group on the object and its parents.
  static float EffectiveAlpha(const Object& object);
  // False when any live group on the object or its parents is not interactable.
  static bool IsInteractable(const Object& object);
};

}  // namespace Engine::UI
