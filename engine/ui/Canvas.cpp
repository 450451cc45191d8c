/*
 * Turns the object tree below a canvas into screen-pixel triangles and into the entry list that
 * hit tests read. Both uses start at CollectEntries, which first fits the root rectangle to the
 * screen, then walks the tree depth first, handing alpha, clip and raycast state from parent to
 * child. Build takes the drawn entries in that order and fills one scratch mesh per graphic in
 * turn. Positions go from local space to canvas units through the graphic's matrix, and only the
 * last step multiplies by the scale factor.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

KESTRO_TYPE(Canvas, "Engine.UI.Canvas", Behaviour)
void Canvas::Reflect(TypeBuilder<Canvas>& t) { t.field("sortingOrder", &Canvas::sortingOrder); }

void Canvas::Awake() {
  // Without a UISystem the canvas keeps its default of 1080 by 1920.
  if (auto* ui = world().GetSubsystem<UISystem>()) screenSize_ = ui->screenSize();
}

// At least one pixel each way, because a height of zero would make scaleFactor zero and size()
// would divide by it.
void Canvas::SetScreenSize(glm::ivec2 size) { screenSize_ = glm::max(size, glm::ivec2(1)); }

glm::vec2 Canvas::size() const {
  // The height is fixed and the width follows the aspect: a 1080 by 2400 screen has scale 1.25, so
  // the canvas is 864 by 1920 units.
  return {static_cast<float>(screenSize_.x) / scaleFactor(), referenceResolution.y};
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

void Canvas::UpdateLayout() {
  RectTransform* root = rectTransform();
  if (!root) return;
  const glm::vec2 s = size();
  // The root covers canvas space exactly, so world positions below are canvas units.
  if (root->localRotation() != glm::quat(1, 0, 0, 0)) root->SetLocalRotation(glm::quat(1, 0, 0, 0));
  // Each setter runs only on a difference, so a canvas that is already in place goes straight to
  // RefreshLayout.
  if (root->localScale() != glm::vec3(1.0f)) root->SetLocalScale(glm::vec3(1.0f));
  if (root->anchorMin() != glm::vec2(0.5f) || root->anchorMax() != glm::vec2(0.5f))
    root->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
  if (root->pivot() != glm::vec2(0.5f)) root->SetPivot(glm::vec2(0.5f));
  if (root->sizeDelta() != s) root->SetSizeDelta(s);
  // With the pivot in the middle, half the size as position puts the lower-left corner at 0, 0.
  if (root->anchoredPosition() != s * 0.5f || root->localPosition().z != 0.0f) root->SetAnchoredPosition3D({s * 0.5f, 0});
  root->RefreshLayout();
}

namespace {
// Smallest upright box around the four corners. A rotated rectangle gets a larger box than itself:
// a 100 unit square turned by 45 degrees gives about 141 by 141.
glm::vec4 Bounds(const RectTransform& r) {
  const auto corners = r.GetWorldCorners();
  glm::vec2 lo(corners[0]), hi(corners[0]);
  for (const auto& c : corners) {
    lo = glm::min(lo, glm::vec2(c));
    hi = glm::max(hi, glm::vec2(c));
  }
  return {lo, hi};
}
}  // namespace

void Canvas::Walk(Transform& t, float alpha, bool clipped, glm::vec4 clip, bool blocks,
                  std::vector<CanvasEntry>& out) {
  Object& o = t.object();
  // Returning here drops the whole subtree, not just this object.
  if (!o.activeSelf()) return;
  // The components walked in place (no list of them made): this runs on every pointer move.
  for (const auto& c : o.components()) {
    // Groups are applied in a pass of their own, so they count wherever they stand among the
    // components. Two groups of 0.5 on one object leave 0.25.
    auto* group = c->IsDestroyed() ? nullptr : dynamic_cast<CanvasGroup*>(c.get());
    if (!group || !group->IsActiveAndEnabled()) continue;
    alpha *= group->alpha;
    blocks = blocks && group->blocksRaycasts;
  }
  Mask* mask = o.GetComponent<Mask>();
  if (mask && !mask->IsActiveAndEnabled()) mask = nullptr;
  for (const auto& c : o.components()) {
    auto* g = c->IsDestroyed() ? nullptr : dynamic_cast<Graphic*>(c.get());
    if (!g || !g->IsActiveAndEnabled() || !g->rectTransform()) continue;
    // The clip stored here comes from the masks above, as this object's own mask is applied
    // further down. A hidden mask graphic is still listed, so the pointer can hit it although
    // Build skips it.
    out.push_back({g, alpha, clipped, clip, blocks, !(mask && !mask->showMaskGraphic)});
    break;  // one graphic per object
  }
  auto* rect = dynamic_cast<RectTransform*>(&t);
  auto* rectMask = o.GetComponent<RectMask2D>();
  if (rect && (mask || (rectMask && rectMask->IsActiveAndEnabled()))) {
    const glm::vec4 b = Bounds(*rect);
    // Nested masks intersect. An outer clip of 0, 0, 100, 100 and a box of 150, 20, 200, 80 give
    // 150, 20, 100, 80, which the lines below turn into a zero-width clip at x = 150.
    clip = clipped ? glm::vec4(glm::max(glm::vec2(clip), glm::vec2(b)),
                               glm::min(glm::vec2(clip.z, clip.w), glm::vec2(b.z, b.w)))
                   : b;
    // Masks that do not overlap leave an empty (not inverted) scissor.
    clip.z = std::max(clip.z, clip.x);
    clip.w = std::max(clip.w, clip.y);
    clipped = true;
  }
  // The state is passed by value, so changes made in one child's branch do not reach its siblings.
  for (Transform* child : t.children()) Walk(*child, alpha, clipped, clip, blocks, out);
}

const std::vector<CanvasEntry>& Canvas::CollectEntries() {
  UpdateLayout();
  entries_.clear();
  // A disabled canvas yields an empty list. The returned reference shows new contents after the
  // next call on this canvas, so finish reading it first.
  if (IsActiveAndEnabled()) Walk(transform(), 1.0f, false, glm::vec4(0.0f), true, entries_);
  return entries_;
}

void Canvas::Build(CanvasDrawList& list) {
  const float scale = scaleFactor();
  for (const CanvasEntry& e : CollectEntries()) {
    if (!e.drawn) continue;
    scratch_.Clear();
    e.graphic->PopulateMesh(scratch_);
    const glm::mat4 toCanvas = e.graphic->transform().localToWorldMatrix();
    // Entry clips are in canvas units, while the draw list wants pixels.
    const glm::vec4 clip = e.clip * scale;
    for (const auto& part : scratch_.parts()) {
      auto toScreen = [&](const UIVertex& v) {
        const glm::vec4 p = toCanvas * glm::vec4(v.position, 0.0f, 1.0f);
        glm::vec4 c = v.color;
        c.w *= e.groupAlpha;
        // Graphic uvs put v = 0 at the picture's bottom; the draw list's v counts rows from row 0 (its top).
        return CanvasVertex{glm::vec2(p) * scale, {v.uv.x, 1.0f - v.uv.y}, c};
      };
      // Leftover vertices that do not fill a triangle are ignored.
      for (std::size_t i = 0; i + 3 <= part.triangles.size(); i += 3)
        list.AddTriangle(part.image, e.clipped, clip, toScreen(part.triangles[i]), toScreen(part.triangles[i + 1]),
                         toScreen(part.triangles[i + 2]));
    }
  }
}

CanvasDrawList Canvas::BuildDrawList() {
  CanvasDrawList list;
  list.screenSize = screenSize_;
  Build(list);
  return list;
}

std::vector<Canvas*> Canvas::All(World& world) {
  std::vector<Canvas*> out;
  for (Object* root : world.RootObjects())
    for (auto* c : root->GetComponents<Canvas>())
      if (c->IsActiveAndEnabled()) out.push_back(c);
  // The stable sort keeps canvases of equal sortingOrder in the order they were found.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

CanvasDrawList Canvas::BuildWorldDrawList(World& world) {
  CanvasDrawList list;
  auto canvases = All(world);
  if (auto* ui = world.GetSubsystem<UISystem>()) list.screenSize = ui->screenSize();
  else if (!canvases.empty()) list.screenSize = canvases.front()->screenSize();
  for (Canvas* c : canvases) c->Build(list);
  return list;
}

}  // namespace Engine::UI
