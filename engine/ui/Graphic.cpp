/*
 * Gives graphics their reflected fields and a default hit test on their rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Transform.h"

namespace Engine::UI {

KESTRO_TYPE(Graphic, "Engine.UI.Graphic", Behaviour)
void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color_).field("raycastTarget", &Graphic::raycastTarget_);
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

bool Graphic::Raycast(glm::vec2 canvasPoint) const {
  const RectTransform* r = rectTransform();
  // Canvas units can be passed as world units because Canvas::UpdateLayout lays the root over
  // canvas space.
  return r && r->ContainsWorldPoint(canvasPoint);
}

}  // namespace Engine::UI
