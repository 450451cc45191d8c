/*
 * Checks how anchors, pivot, size and offsets turn into world rectangles, and that the different
 * ways of setting a position agree. On the default 1080 x 1920 fixture the scale is 1 and the
 * root's lower-left corner is the world origin, so expected world values are plain canvas units.
 * Setters are followed directly by reads of the result. Writing a field past its setter needs a
 * layout pass first. The last test varies the screen to check the canvas scaling itself.
 */
#include <gtest/gtest.h>

#include "CanvasFixture.h"

namespace {

using Engine::UI::RectTransform;
using UiTest::CanvasFixture;

// The tolerance absorbs float rounding from the chain of transforms, far below one canvas unit.
void ExpectVec2(glm::vec2 a, glm::vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST(RectTransform, CanvasRootCoversTheReferenceSizeWithOriginAtLowerLeft) {
  CanvasFixture f;
  EXPECT_FLOAT_EQ(f.canvas->scaleFactor(), 1.0f);
  ExpectVec2(f.canvas->size(), {1080, 1920});
  // Index 0 is the lower-left corner and index 2 the upper-right one.
  const auto corners = f.root->GetWorldCorners();
  ExpectVec2(glm::vec2(corners[0]), {0, 0});
  ExpectVec2(glm::vec2(corners[2]), {1080, 1920});
}

// The cases fill this by position, so the order of the members matters. The first row holds
// inputs, the second the expected world corner and size.
struct AnchorCase {
  glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  glm::vec2 expectLowerLeft, expectSize;
};

TEST(RectTransform, AnchorsPivotAndSizePlaceTheRectangle) {
  // Second case traced: the anchor is (1080, 1920), moving in by 10 puts the pivot at (1070,
  // 1910), and subtracting the size gives (870, 1810). When stretched, sizeDelta is added to the
  // anchored span, so -40 turns 1080 into 1040.
  const AnchorCase cases[] = {
      // centred 200x100 box
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {200, 100}},
      // anchored top-right, pivot top-right, moved in by 10
      {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {870, 1810}, {200, 100}},
      // full stretch with 20 margins
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {1040, 1880}},
      // stretched horizontally along the bottom, 300 high, pivot bottom
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {0, 300}, {0, 50}, {1080, 300}},
  };
  for (const auto& c : cases) {
    CanvasFixture f;
    auto& r = f.Rect("r");
    r.SetAnchors(c.anchorMin, c.anchorMax);
    r.SetPivot(c.pivot);
    r.SetSizeDelta(c.sizeDelta);
    r.SetAnchoredPosition(c.anchored);
    const auto corners = r.GetWorldCorners();
    ExpectVec2(glm::vec2(corners[0]), c.expectLowerLeft);
    ExpectVec2(r.rect().size(), c.expectSize);
  }
}

TEST(RectTransform, OffsetsMoveOneEdgeAndKeepTheOther) {
  CanvasFixture f;
  auto& r = f.Rect("r");
  r.SetAnchors({0, 0}, {1, 1});
  r.SetOffsetMin({10, 20});
  // Must leave the minimum corner where the line before put it, although both offsets are tied to
  // the same position and size. The maximum corner lands at 1080 - 30 and 1920 - 40.
  r.SetOffsetMax({-30, -40});
  const auto corners = r.GetWorldCorners();
  ExpectVec2(glm::vec2(corners[0]), {10, 20});
  ExpectVec2(glm::vec2(corners[2]), {1050, 1880});
  ExpectVec2(r.offsetMin(), {10, 20});
  ExpectVec2(r.offsetMax(), {-30, -40});
}

TEST(RectTransform, SizeWithCurrentAnchorsAccountsForTheStretch) {
  CanvasFixture f;
  auto& r = f.Rect("r");
  r.SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f});  // half the width stretched, height fixed
  r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  r.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 80);
  ExpectVec2(r.rect().size(), {300, 80});
  // The anchors span half of 1080, which is 540, so a width of 300 needs a delta of -240.
  // Vertically they coincide, and the delta is the size itself.
  ExpectVec2(r.sizeDelta(), {300 - 540, 80});
}

TEST(RectTransform, LocalPositionAndAnchoredPositionStayInStep) {
  CanvasFixture f;
  auto& r = f.Rect("r");
  r.SetAnchors({0, 0}, {0, 0});
  // Local positions count from the parent's pivot, anchored ones from the anchor: -540 + 100 =
  // -440 and -960 + 200 = -760.
  r.SetAnchoredPosition({100, 200});
  // anchor reference of the canvas root (pivot centre) is its lower-left corner, (-540, -960)
  ExpectVec2(glm::vec2(r.localPosition()), {-440, -760});
  // The parent's pivot itself, which is (540, 960) away from the lower-left anchor. The depth
  // passes through unchanged.
  r.SetLocalPosition({0, 0, 5});
  ExpectVec2(r.anchoredPosition(), {540, 960});
  EXPECT_FLOAT_EQ(r.anchoredPosition3D().z, 5.0f);
  r.SetPosition({300, 400, 0});  // world = canvas units
  ExpectVec2(r.anchoredPosition(), {300, 400});
}

TEST(RectTransform, ChildrenFollowWhenTheParentResizes) {
  CanvasFixture f;
  auto& panel = f.Placed("panel", 100, 100, 400, 400);
  auto& child = f.Rect("child", &panel);
  child.SetAnchors({1, 1}, {1, 1});
  child.SetPivot({1, 1});
  child.SetSizeDelta({50, 50});
  // The child's upper-right corner is tied to the panel's, at 100 + 400 = 500.
  ExpectVec2(glm::vec2(child.GetWorldCorners()[2]), {500, 500});
  // The panel keeps its lower-left corner at (100, 100), so its upper-right corner, and the child
  // with it, goes to (700, 300).
  panel.SetSizeDelta({600, 200});
  ExpectVec2(glm::vec2(child.GetWorldCorners()[2]), {700, 300});
}

TEST(RectTransform, ReparentingKeepsTheWorldPlaceOrTheAnchoredPosition) {
  CanvasFixture f;
  auto& a = f.Placed("a", 100, 100, 400, 400);
  auto& b = f.Placed("b", 600, 600, 200, 200);
  auto& child = f.Placed("child", 10, 20, 50, 50, &a);
  ExpectVec2(glm::vec2(child.GetWorldCorners()[0]), {110, 120});
  child.SetParent(&b);  // keeps its world place
  ExpectVec2(glm::vec2(child.GetWorldCorners()[0]), {110, 120});
  // The child did not move, so its position is now measured from b: 110 - 600 = -490 and 120 - 600
  // = -480.
  ExpectVec2(child.anchoredPosition(), {-490, -480});
  child.SetAnchoredPosition({10, 20});
  // The opposite of the call above: the numbers stay and the world place follows from the new
  // parent, 100 + 10 and 100 + 20.
  child.SetParent(&a, false);  // keeps its anchored position in the new parent
  ExpectVec2(child.anchoredPosition(), {10, 20});
  ExpectVec2(glm::vec2(child.GetWorldCorners()[0]), {110, 120});
}

TEST(RectTransform, FieldsWrittenDirectlyTakeEffectAtTheNextLayoutPass) {
  CanvasFixture f;
  auto& panel = f.Placed("panel", 0, 0, 400, 400);
  auto& child = f.Rect("child", &panel);
  // Templates write fields through reflection, bypassing the setters.
  const auto* field = child.GetType().FindField("anchoredPosition");
  // Stops the test here, because the field is dereferenced next.
  ASSERT_NE(field, nullptr);
  *static_cast<glm::vec2*>(field->address(static_cast<Engine::Reflected*>(&child))) = {30, 40};
  // A direct write runs no setter code, so this pass is what carries the new value into the
  // transform.
  f.canvas->UpdateLayout();
  // The rect keeps its default centre anchors: the panel's centre (200, 200) plus (30, 40).
  ExpectVec2(glm::vec2(child.position()), {230, 240});
}

TEST(RectTransform, OtherAspectRatiosKeepTheHeightAndWidenTheCanvas) {
  struct Case { glm::ivec2 screen; float scale; glm::vec2 canvasSize; };
  // The scale is the screen height divided by 1920, and the width is whatever the screen then
  // holds. It can also shrink: 1170 x 2532 has a scale of 1.31875 and a canvas about 887 wide.
  const Case cases[] = {{{1080, 1920}, 1.0f, {1080, 1920}},
                        {{540, 960}, 0.5f, {1080, 1920}},
                        {{1440, 1920}, 1.0f, {1440, 1920}},     // 3:4 tablet
                        {{1170, 2532}, 2532.0f / 1920.0f, {1170.0f * 1920.0f / 2532.0f, 1920}}};
  for (const auto& c : cases) {
    CanvasFixture f(c.screen);
    EXPECT_NEAR(f.canvas->scaleFactor(), c.scale, 1e-5f);
    ExpectVec2(f.canvas->size(), c.canvasSize);
    // The input system must have the same size, since pointer positions are given in canvas units.
    ExpectVec2(f.world.input().canvasSize(), c.canvasSize);
    // a box anchored to the right edge stays on the right edge
    auto& r = f.Rect("r");
    r.SetAnchors({1, 0.5f}, {1, 0.5f});
    r.SetPivot({1, 0.5f});
    r.SetSizeDelta({100, 100});
    f.canvas->UpdateLayout();
    EXPECT_NEAR(r.GetWorldCorners()[2].x, c.canvasSize.x, 1e-2f);
    const auto list = f.canvas->BuildDrawList();
    // The draw list carries the screen in pixels, not the canvas size.
    EXPECT_EQ(list.screenSize, c.screen);
  }
}

}  // namespace
