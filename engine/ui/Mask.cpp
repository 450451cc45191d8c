/*
 * Registers the two clipping components for reflection; RectMask2D has no fields, so its Reflect
 * is empty.
 */
#include "engine/ui/Mask.h"

namespace Engine::UI {

KESTRO_TYPE(Mask, "Engine.UI.Mask", Behaviour)
void Mask::Reflect(TypeBuilder<Mask>& t) { t.field("showMaskGraphic", &Mask::showMaskGraphic); }

KESTRO_TYPE(RectMask2D, "Engine.UI.RectMask2D", Behaviour)
void RectMask2D::Reflect(TypeBuilder<RectMask2D>&) {}

}  // namespace Engine::UI
