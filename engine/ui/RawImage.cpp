/*
 * Draws a texture as one quad over the whole rectangle, with uvRect selecting the window shown.
 */
#include "engine/ui/RawImage.h"

namespace Engine::UI {

KESTRO_TYPE(RawImage, "Engine.UI.RawImage", Graphic)
void RawImage::Reflect(TypeBuilder<RawImage>& t) { t.field("uvRect", &RawImage::uvRect); }

void RawImage::SetNativeSize() {
  RectTransform* r = rectTransform();
  if (!r || !texture || texture->empty()) return;
  // Only the window counts: a texture 512 wide with uvRect.z = 0.5 gives a width of 256.
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, static_cast<float>(texture->width) * uvRect.z);
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, static_cast<float>(texture->height) * uvRect.w);
}

void RawImage::PopulateMesh(GraphicMesh& mesh) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  mesh.AddQuad(texture, r.min(), r.max(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w},
               color_.ToVec4());
}

}  // namespace Engine::UI
