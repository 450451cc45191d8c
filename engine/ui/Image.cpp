/*
 * Turns an image component's active sprite, colour and fill settings into quads or triangles in
 * its rectangle's local space. PopulateMesh picks one of three builders by type, and each appends
 * to the mesh it is given without clearing it. A builder cuts positions and uv by matching shares,
 * so a partly filled picture is revealed and not squeezed. Without a layout rectangle nothing is
 * added.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

KESTRO_ENUM(Engine::UI::ImageType, "Engine.UI.ImageType", {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}})
KESTRO_ENUM(Engine::UI::FillMethod, "Engine.UI.FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}})

namespace Engine::UI {

KESTRO_TYPE(Image, "Engine.UI.Image", Graphic)
void Image::Reflect(TypeBuilder<Image>& t) {
  t.field("type", &Image::type)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillAmount", &Image::fillAmount)
      .field("fillClockwise", &Image::fillClockwise)
      .field("fillCenter", &Image::fillCenter)
      .field("preserveAspect", &Image::preserveAspect);
}

// The reflected field can also be written directly, which is why Filled clamps the amount again.
void Image::SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  RectTransform* r = rectTransform();
  const auto& s = activeSprite();
  if (!r || !s) return;
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s->size().x);
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s->size().y);
}

void Image::PopulateMesh(GraphicMesh& mesh) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  const auto& s = activeSprite();
  // Sliced dereferences the sprite unchecked, so this test is its guard. A sliced image with no
  // sprite or with four zero borders falls through to Simple, where preserveAspect applies too.
  if (type == ImageType::Sliced && s && s->border != glm::vec4(0.0f)) Sliced(mesh, r);
  else if (type == ImageType::Filled) Filled(mesh, r);
  else Simple(mesh, r);
}

namespace {
// The result holds the lower-left uv in x, y and the upper-right uv in z, w. Without a sprite it
// spans the full 0 to 1 range.
glm::vec4 SpriteUv(const std::shared_ptr<Render::Sprite>& s) { return s ? s->uv() : glm::vec4(0, 0, 1, 1); }
std::shared_ptr<Render::Image> SpriteImage(const std::shared_ptr<Render::Sprite>& s) {
  return s ? s->image : nullptr;
}
}  // namespace

void Image::Simple(GraphicMesh& mesh, const Rect& r) const {
  const auto& s = activeSprite();
  const glm::vec4 uv = SpriteUv(s);
  glm::vec2 min = r.min(), size = r.size();
  // These size checks keep both aspect divisions below from dividing by zero; a degenerate sprite
  // or rectangle is simply stretched.
  if (preserveAspect && s && s->size().x > 0 && s->size().y > 0 && size.x > 0 && size.y > 0) {
    // Shrink one side to the sprite's aspect, keeping the pivot where it is.
    const float spriteAspect = s->size().x / s->size().y;
    const float rectAspect = size.x / size.y;
    // A 200x100 sprite (aspect 2) in a 100x100 rectangle (aspect 1) keeps the width and becomes
    // 100x50. A sprite narrower than the rectangle keeps the height.
    const glm::vec2 fitted = spriteAspect > rectAspect ? glm::vec2(size.x, size.x / spriteAspect)
                                                      : glm::vec2(size.y * spriteAspect, size.y);
    const glm::vec2 pivot = rectTransform()->pivot();
    // The spare space is split by the pivot: with 50 units left over, pivot 0.5 moves the lower
    // edge up by 25 and pivot 0 leaves it in place.
    min += (size - fitted) * pivot;
    size = fitted;
  }
  mesh.AddQuad(SpriteImage(s), min, min + size, {uv.x, uv.y}, {uv.z, uv.w}, color_.ToVec4());
}

void Image::Sliced(GraphicMesh& mesh, const Rect& r) const {
  const auto& s = activeSprite();
  const glm::vec4 uv = SpriteUv(s);
  const glm::vec4 border = s->border;  // left, bottom, right, top in pixels
  // Corners keep their pixel size; when the rectangle is smaller than both borders together they
  // shrink in proportion so they never overlap.
  glm::vec2 lo(border.x, border.y), hi(border.z, border.w);
  // Each axis shrinks alone. Borders of 30 and 10 in a width of 20 are both scaled by 20 / 40,
  // giving 15 and 5, so the two inner edges meet.
  for (int axis = 0; axis < 2; ++axis) {
    const float total = lo[axis] + hi[axis];
    const float available = r.size()[axis];
    if (total > available && total > 0) {
      lo[axis] *= available / total;
      hi[axis] *= available / total;
    }
  }
  const float xs[4] = {r.x, r.x + lo.x, r.x + r.width - hi.x, r.x + r.width};
  const float ys[4] = {r.y, r.y + lo.y, r.y + r.height - hi.y, r.y + r.height};
  // Sprite uv is measured against the whole image, so border pixels are divided by the image's
  // size. With no image or an empty one the sprite's own rect stands in, at least 1 to avoid a
  // zero divisor.
  const glm::vec2 imageSize = s->image && !s->image->empty()
                                  ? glm::vec2(s->image->width, s->image->height)
                                  : glm::vec2(std::max(1.0f, s->rect.z), std::max(1.0f, s->rect.w));
  // The unshrunk border is used here: a 16-pixel border in a 64-pixel image always spans 0.25 in
  // uv, even when its corner is drawn smaller.
  const float us[4] = {uv.x, uv.x + border.x / imageSize.x, uv.z - border.z / imageSize.x, uv.z};
  const float vs[4] = {uv.y, uv.y + border.y / imageSize.y, uv.w - border.w / imageSize.y, uv.w};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      mesh.AddQuad(s->image, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]},
                   color_.ToVec4());
    }
}

void Image::Filled(GraphicMesh& mesh, const Rect& r) const {
  const auto& s = activeSprite();
  const glm::vec4 uv = SpriteUv(s);
  const auto image = SpriteImage(s);
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  const glm::vec4 colour = color_.ToVec4();
  if (amount <= 0.0f) return;
  auto lerpUv = [&](glm::vec2 t) { return glm::vec2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y); };
  if (fillMethod != FillMethod::Radial360) {
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    glm::vec2 t0(0.0f), t1(1.0f);
    // Origin 1 fills from the right or top: amount 0.25 covers 0.75 to 1 on the axis. Any other
    // value fills from the left or bottom.
    if (fillOrigin == 1) t0[axis] = 1.0f - amount;
    else t1[axis] = amount;
    mesh.AddQuad(image, r.min() + t0 * r.size(), r.min() + t1 * r.size(), lerpUv(t0), lerpUv(t1), colour);
    return;
  }
  // Radial: a fan from the centre, sweeping from the origin side. Angles are measured in the unit
  // square of the rectangle, so the sweep reaches the corners at the same shares on any aspect.
  constexpr float startAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  // Clamping keeps an out-of-range origin inside the table.
  const float start = glm::radians(startAngles[std::clamp(fillOrigin, 0, 3)]);
  // With y pointing up, positive angles run counter-clockwise, so a clockwise fill needs a
  // negative sweep.
  const float sweep = glm::two_pi<float>() * amount * (fillClockwise ? -1.0f : 1.0f);
  auto boundary = [](float angle) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    // Dividing by the larger component pushes the direction out to the square's edge: 45 degrees,
    // about (0.71, 0.71), becomes (1, 1). That component is never near zero for a unit direction.
    return d / std::max(std::abs(d.x), std::abs(d.y));  // on the square [-1, 1]^2
  };
  std::vector<glm::vec2> points{boundary(start)};
  // Corners lie at 45 + 90k degrees; add every one the sweep passes, in sweep order.
  const float quarter = glm::half_pi<float>();
  const float cornerBase = glm::quarter_pi<float>();
  const float dir = sweep < 0 ? -1.0f : 1.0f;
  // Finds the first corner past the start. From the bottom (-90 degrees) the quotient is -1.5, so
  // k is -1 counter-clockwise (corner -45) and -2 clockwise (corner -135).
  float k = dir > 0 ? std::floor((start - cornerBase) / quarter) + 1 : std::ceil((start - cornerBase) / quarter) - 1;
  for (;; k += dir) {
    const float corner = cornerBase + k * quarter;
    // A corner exactly at the end of the sweep is left out because the end point added after the
    // loop covers it. A full turn passes four corners, giving six points and five triangles.
    if ((corner - start) * dir >= std::abs(sweep)) break;
    points.push_back(boundary(corner));
  }
  points.push_back(boundary(start + sweep));
  auto toVertex = [&](glm::vec2 unit) {
    const glm::vec2 t = unit * 0.5f + 0.5f;
    return UIVertex{r.min() + t * r.size(), lerpUv(t), colour};
  };
  const UIVertex centre = toVertex({0, 0});
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    mesh.AddTriangle(image, centre, toVertex(points[i]), toVertex(points[i + 1]));
}

}  // namespace Engine::UI
