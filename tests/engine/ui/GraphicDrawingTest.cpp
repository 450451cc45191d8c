/*
 * Renders small canvases to an image and checks single pixels or counts of lit pixels, covering
 * draw order, group alpha, fills, slicing, masks and native sizes. Tests build objects in canvas
 * units and read back pixels, so a coordinate in the scene is ten times the one passed to PixelAt.
 * Rows count from the bottom, as in the canvas. Property changes show in the next Render call,
 * which lets a test alter a scene and compare again. Edges are placed on pixel borders so that the
 * colours can be compared exactly.
 */
#include <gtest/gtest.h>

#include "CanvasFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"

namespace {

using Engine::Color;
using Engine::UI::PixelAt;
using UiTest::CanvasFixture;

// 108 x 192 pixels: one pixel is ten canvas units.
constexpr glm::ivec2 smallScreen{108, 192};
// Black is also what a pixel shows when nothing covers it, with full alpha.
constexpr glm::u8vec4 black{0, 0, 0, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};

TEST(CanvasDrawing, LaterSiblingsAndChildrenDrawOnTop) {
  CanvasFixture f(smallScreen);
  auto& a = f.Box("a", 0, 0, 500, 500, Color(1, 0, 0));
  f.Box("b", 300, 300, 500, 500, Color(0, 1, 0));
  f.Box("child-of-a", 100, 100, 100, 100, Color(0, 0, 1), &a.transform());
  const auto img = f.Render();
  // In pixels, a covers 0 to 49, b covers 30 to 79 and the child 10 to 19, on both axes. The
  // points below pick one spot from each overlap.
  EXPECT_EQ(PixelAt(img, 5, 5), red);
  EXPECT_EQ(PixelAt(img, 15, 15), blue);   // child after its parent
  EXPECT_EQ(PixelAt(img, 40, 40), green);  // second sibling over the first
  EXPECT_EQ(PixelAt(img, 75, 75), green);
  EXPECT_EQ(PixelAt(img, 85, 85), black);
  EXPECT_EQ(PixelAt(img, 49, 0), red);     // exact edge: the box covers pixels 0..49
  EXPECT_EQ(PixelAt(img, 50, 0), black);
  // Row 29 is the last one below b.
  EXPECT_EQ(PixelAt(img, 49, 29), red);
  // moving the first to the end of its siblings puts it on top
  a.transform().SetAsLastSibling();
  // The child moves along with its parent but does not reach pixel 40, so the red of a shows.
  EXPECT_EQ(PixelAt(f.Render(), 40, 40), red);
}

TEST(CanvasDrawing, CanvasesDrawBySortingOrder) {
  CanvasFixture f(smallScreen);
  f.Box("low", 0, 0, 500, 500, Color(1, 0, 0));
  // A null parent makes this a second root, next to the fixture's canvas and not inside it.
  auto& o = f.world.CreateObject(std::make_unique<Engine::UI::RectTransform>(), "popups", nullptr);
  auto& popups = o.AddComponent<Engine::UI::Canvas>();
  f.Box("high", 0, 0, 500, 500, Color(0, 1, 0), &o.transform());
  EXPECT_EQ(PixelAt(f.Render(), 10, 10), green);  // same order: creation order
  // Puts this canvas behind the fixture's, although it was created later.
  popups.sortingOrder = -1;
  EXPECT_EQ(PixelAt(f.Render(), 10, 10), red);
  EXPECT_EQ(popups.screenSize(), smallScreen);  // picks the screen size up from the UI system
}

TEST(CanvasDrawing, InactiveObjectsAndDisabledGraphicsAreNotDrawn) {
  CanvasFixture f(smallScreen);
  auto& parent = f.Box("parent", 0, 0, 500, 500, Color(1, 0, 0));
  f.Box("child", 0, 0, 200, 200, Color(0, 1, 0), &parent.transform());
  // Switches off one component, whereas SetActive further down switches off the object together
  // with its children.
  parent.SetEnabled(false);
  auto img = f.Render();
  EXPECT_EQ(PixelAt(img, 30, 30), black);
  EXPECT_EQ(PixelAt(img, 10, 10), green);  // only the graphic is off, not the subtree
  parent.object().SetActive(false);
  EXPECT_EQ(PixelAt(f.Render(), 10, 10), black);
}

TEST(CanvasDrawing, CanvasGroupAlphaMultipliesDownTheTree) {
  CanvasFixture f(smallScreen);
  auto& outer = f.Placed("outer", 0, 0, 1080, 1920);
  outer.object().AddComponent<Engine::UI::CanvasGroup>().alpha = 0.5f;
  auto& inner = f.Placed("inner", 0, 0, 1080, 1920, &outer);
  inner.object().AddComponent<Engine::UI::CanvasGroup>().alpha = 0.5f;
  f.Box("white", 0, 0, 100, 100, Color(1, 1, 1, 1), &inner);
  f.Box("half", 200, 0, 100, 100, Color(1, 1, 1, 0.5f), &outer);
  const auto img = f.Render();
  // The two groups multiply to 0.25, and white over black gives 255 * 0.25 = 63.75, rounded to 64.
  EXPECT_EQ(PixelAt(img, 5, 5), glm::u8vec4(64, 64, 64, 255));   // 1 * 0.25
  // Here the colour's own alpha of 0.5 meets the outer group alone, which gives the same 0.25. So
  // colour alpha and group alpha combine by the same product.
  EXPECT_EQ(PixelAt(img, 25, 5), glm::u8vec4(64, 64, 64, 255));  // 0.5 * 0.5
  EXPECT_FLOAT_EQ(Engine::UI::CanvasGroup::EffectiveAlpha(inner.object()), 0.25f);
}

TEST(CanvasDrawing, HorizontalAndVerticalFillDrawTheirShareFromTheOrigin) {
  struct Case { Engine::UI::FillMethod method; int origin; float amount; glm::ivec2 inside, outside; };
  using FM = Engine::UI::FillMethod;
  // Each inside and outside pair lies on the two sides of the fill edge. A quarter of the 20-pixel
  // bar is 5 pixels, so from the left pixel 4 is lit, and from the right pixel 15 is the first lit
  // one.
  const Case cases[] = {
      {FM::Horizontal, 0, 0.25f, {4, 50}, {6, 50}},    // left quarter: pixels 0..4
      {FM::Horizontal, 1, 0.25f, {15, 50}, {14, 50}},  // right quarter: pixels 15..19
      {FM::Vertical, 0, 0.5f, {10, 9}, {10, 10}},      // bottom half of 20 high
      {FM::Vertical, 1, 0.5f, {10, 10}, {10, 9}},
  };
  for (const auto& c : cases) {
    // A new world for every case, so that no bar from an earlier one is left on the screen.
    CanvasFixture f(smallScreen);
    auto& img = f.Box("bar", 0, 0, 200, 200, Color(1, 1, 1));
    img.type = Engine::UI::ImageType::Filled;
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillAmount = c.amount;
    const auto out = f.Render();
    // Horizontal cases replace the listed y with row 10, the middle of the bar, because the bar is
    // just 20 pixels high and row 50 would miss it.
    const glm::ivec2 in = c.method == FM::Horizontal ? glm::ivec2(c.inside.x, 10) : c.inside;
    const glm::ivec2 off = c.method == FM::Horizontal ? glm::ivec2(c.outside.x, 10) : c.outside;
    EXPECT_EQ(PixelAt(out, in.x, in.y), glm::u8vec4(255)) << static_cast<int>(c.method) << " " << c.origin;
    EXPECT_EQ(PixelAt(out, off.x, off.y), black) << static_cast<int>(c.method) << " " << c.origin;
  }
}

// Counts the half-open range x0 to x1 - 1 and y0 to y1 - 1, so neighbouring halves share no pixel.
// It looks at the red channel alone, which suits white shapes; pure green or blue would count as
// unlit.
int CountLit(const Engine::Render::Image& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += PixelAt(img, x, y).x > 0 ? 1 : 0;
  return n;
}

TEST(CanvasDrawing, RadialFillSweepsFromItsOriginInTheChosenDirection) {
  // A count of -1 means that this half is not checked. A half fill from the bottom, for instance,
  // cuts through both the top and the bottom half.
  struct Case { int origin; bool clockwise; float amount; int litLeft, litRight, litTop, litBottom; };
  // 40 x 40 pixel square at (0, 0): halves hold 800 pixels each.
  const Case cases[] = {
      {0, true, 0.5f, 800, 0, -1, -1},   // from the bottom, clockwise: down -> left -> up
      {0, false, 0.5f, 0, 800, -1, -1},  // counter-clockwise: the right half
      {1, true, 0.5f, -1, -1, 0, 800},   // from the right, clockwise: the bottom half
      {0, true, 1.0f, 800, 800, -1, -1},
      {0, true, 0.0f, 0, 0, -1, -1},
  };
  for (const auto& c : cases) {
    CanvasFixture f(smallScreen);
    auto& img = f.Box("dial", 0, 0, 400, 400, Color(1, 1, 1));
    // The box has no sprite, so the fill is cut from a plain white square and every lit pixel
    // belongs to the fill.
    img.type = Engine::UI::ImageType::Filled;
    img.fillMethod = Engine::UI::FillMethod::Radial360;
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    img.fillAmount = c.amount;
    const auto out = f.Render();
    // The boundary between the halves runs between pixels 19 and 20, so a fill edge along it
    // splits no pixel and the counts can be exact.
    if (c.litLeft >= 0) {
      EXPECT_EQ(CountLit(out, 0, 0, 20, 40), c.litLeft) << c.origin << c.clockwise << c.amount;
    }
    if (c.litRight >= 0) {
      EXPECT_EQ(CountLit(out, 20, 0, 40, 40), c.litRight) << c.origin << c.clockwise << c.amount;
    }
    if (c.litTop >= 0) {
      EXPECT_EQ(CountLit(out, 0, 20, 40, 40), c.litTop) << c.origin << c.clockwise << c.amount;
    }
    if (c.litBottom >= 0) {
      EXPECT_EQ(CountLit(out, 0, 0, 40, 20), c.litBottom) << c.origin << c.clockwise << c.amount;
    }
  }
}

TEST(CanvasDrawing, RadialQuarterFillsOneQuadrant) {
  CanvasFixture f(smallScreen);
  auto& img = f.Box("dial", 0, 0, 400, 400, Color(1, 1, 1));
  img.type = Engine::UI::ImageType::Filled;
  img.fillMethod = Engine::UI::FillMethod::Radial360;
  img.fillOrigin = 2;  // top, clockwise: top -> right
  // fillClockwise is left at its default, which this test relies on being true.
  img.fillAmount = 0.25f;
  const auto out = f.Render();
  EXPECT_EQ(CountLit(out, 20, 20, 40, 40), 400);
  // The same 400 over the whole dial shows that nothing outside the upper right quadrant is lit. A
  // quarter of 1600 pixels is 400.
  EXPECT_EQ(CountLit(out, 0, 0, 40, 40), 400);
}

TEST(CanvasDrawing, SlicedImageKeepsCornersAtTheirPixelSize) {
  // A 6 x 6 sprite: 2-pixel red corners, green edges, blue centre.
  auto tex = UiTest::SolidImage(6, 6, blue);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      // The first two and last two texels on an axis are border. Border on both axes makes a
      // corner, on one axis an edge, on neither the centre.
      const bool edgeX = x < 2 || x >= 4, edgeY = y < 2 || y >= 4;
      const glm::u8vec4 c = edgeX && edgeY ? red : (edgeX || edgeY ? green : blue);
      // Pixels are packed as four bytes each, row after row, so texel (x, y) starts at byte (y * 6
      // + x) * 4.
      for (int k = 0; k < 4; ++k) tex->pixels[(static_cast<std::size_t>(y) * 6 + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(k)] = c[k];
    }
  auto sprite = std::make_shared<Engine::Render::Sprite>();
  sprite->image = tex;
  sprite->rect = {0, 0, 6, 6};
  sprite->border = {20, 20, 20, 20};  // in canvas units on a 10:1 screen: 2 pixels
  // Scale the sprite up ten times so the 20-unit border maps back to 2 texels.
  auto big = UiTest::SolidImage(60, 60, blue);
  // Copies each source texel into a 10 x 10 block without blending, so the red corners become 20 x
  // 20 texels with sharp edges.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      for (int k = 0; k < 4; ++k)
        big->pixels[(static_cast<std::size_t>(y) * 60 + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(k)] =
            tex->pixels[(static_cast<std::size_t>(y / 10) * 6 + static_cast<std::size_t>(x / 10)) * 4 + static_cast<std::size_t>(k)];
  sprite->image = big;
  // The rect has to grow with the image. The border of 20 stays as set above and now matches the
  // red corners.
  sprite->rect = {0, 0, 60, 60};

  CanvasFixture f(smallScreen);
  auto& img = f.Box("panel", 0, 0, 800, 400, Color(1, 1, 1));
  img.sprite = sprite;
  img.type = Engine::UI::ImageType::Sliced;
  // The border of 20 units becomes 2 pixels at this screen scale, while the middle parts stretch
  // to fill the remaining 76 x 36.
  const auto out = f.Render();  // 80 x 40 pixels
  // corners stay 2 x 2 pixels at every corner
  for (glm::ivec2 p : {glm::ivec2(0, 0), glm::ivec2(1, 1), glm::ivec2(78, 38), glm::ivec2(79, 0), glm::ivec2(0, 39)})
    EXPECT_EQ(PixelAt(out, p.x, p.y), red) << p.x << "," << p.y;
  EXPECT_EQ(PixelAt(out, 2, 0), green);    // bottom edge starts right after the corner
  EXPECT_EQ(PixelAt(out, 40, 1), green);
  EXPECT_EQ(PixelAt(out, 0, 20), green);   // left edge
  EXPECT_EQ(PixelAt(out, 2, 2), blue);     // centre stretched
  // The last centre pixel before the right and top borders, which begin at 78 and 38.
  EXPECT_EQ(PixelAt(out, 77, 37), blue);
  // simple drawing of the same sprite stretches the corners
  img.type = Engine::UI::ImageType::Simple;
  const auto simple = f.Render();
  // Stretched as a whole, the corner takes 20 of 60 texels, about 26 of the 80 pixels, so pixel 20
  // is red. Sliced, the same pixel belonged to the green edge.
  EXPECT_EQ(PixelAt(simple, 20, 1), red);
}

TEST(CanvasDrawing, MasksClipChildrenToTheirRectangle) {
  CanvasFixture f(smallScreen);
  auto& viewport = f.Box("viewport", 100, 100, 300, 300, Color(0, 0, 1));
  auto& mask = viewport.object().AddComponent<Engine::UI::Mask>();
  // Placed from the viewport's corner, it reaches far beyond the right and top edges, so the mask
  // alone decides where red stops.
  f.Box("content", 0, 0, 1000, 1000, Color(1, 0, 0), &viewport.transform());
  auto img = f.Render();
  // The viewport covers pixels 10 to 39, and the checks take the pixels on both sides of its
  // borders.
  EXPECT_EQ(PixelAt(img, 9, 20), black);
  EXPECT_EQ(PixelAt(img, 10, 20), red);
  EXPECT_EQ(PixelAt(img, 39, 39), red);
  EXPECT_EQ(PixelAt(img, 40, 20), black);
  // Hides the mask's own picture. Its children must still be drawn.
  mask.showMaskGraphic = false;
  f.Box("content", 0, 0, 10, 10, Color(1, 0, 0), &viewport.transform());
  img = f.Render();
  EXPECT_EQ(PixelAt(img, 15, 15), red);
  // RectMask2D clips the same way without a graphic
  CanvasFixture g(smallScreen);
  auto& area = g.Placed("area", 100, 100, 300, 300);
  area.object().AddComponent<Engine::UI::RectMask2D>();
  // The offset of -100 moves the content back to the canvas origin, so it overhangs the area on
  // all four sides and clipping is tested on the left and bottom too.
  g.Box("content", -100, -100, 1000, 1000, Color(0, 1, 0), &area);
  img = g.Render();
  EXPECT_EQ(PixelAt(img, 9, 20), black);
  EXPECT_EQ(PixelAt(img, 10, 10), green);
  EXPECT_EQ(PixelAt(img, 40, 40), black);
}

TEST(CanvasDrawing, RawImageShowsItsUvWindowAndBatchesByTexture) {
  auto tex = UiTest::SolidImage(2, 1, red);
  // The second pixel starts at byte 4. Changing its red and green is enough, since blue and alpha
  // already fit.
  tex->pixels[4] = 0;
  tex->pixels[5] = 255;  // right texel green
  CanvasFixture f(smallScreen);
  auto& raw = f.Placed("raw", 0, 0, 200, 200).object().AddComponent<Engine::UI::RawImage>();
  raw.texture = tex;
  // Starts halfway across and is half as wide, so only the right texel is shown.
  raw.uvRect = {0.5f, 0, 0.5f, 1};
  f.Box("plain", 300, 0, 100, 100, Color(1, 1, 1));
  const auto list = f.canvas->BuildDrawList();
  // The two objects use different textures and cannot share a batch. The batches keep the draw
  // order, and an untextured graphic has a null image.
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_EQ(list.batches[0].image, tex);
  EXPECT_EQ(list.batches[1].image, nullptr);
  const auto img = f.Render();
  EXPECT_EQ(PixelAt(img, 5, 5), green);
  raw.SetNativeSize();
  // The native size counts the visible window: half of 2 texels by 1 is 1 x 1.
  EXPECT_EQ(raw.rectTransform()->rect().size(), glm::vec2(1, 1));
}

TEST(CanvasDrawing, PreserveAspectAndNativeSizeFollowTheSprite) {
  auto sprite = std::make_shared<Engine::Render::Sprite>();
  // The sprite has no image here; its 2:1 rect is all that the aspect and the native size need.
  sprite->rect = {0, 0, 100, 50};
  CanvasFixture f(smallScreen);
  auto& img = f.Box("pic", 0, 0, 400, 400, Color(1, 1, 1));
  img.sprite = sprite;
  img.preserveAspect = true;
  img.rectTransform()->SetPivot({0, 0});
  const auto out = f.Render();
  // Fitting 2:1 into the square keeps the full width and halves the height: 40 x 20 pixels.
  EXPECT_EQ(CountLit(out, 0, 0, 40, 40), 40 * 20);
  img.SetNativeSize();
  EXPECT_EQ(img.rectTransform()->rect().size(), glm::vec2(100, 50));
  auto other = std::make_shared<Engine::Render::Sprite>();
  other->rect = {0, 0, 10, 10};
  // The override takes precedence, so the native size changes although sprite is still set.
  img.overrideSprite = other;
  img.SetNativeSize();
  EXPECT_EQ(img.rectTransform()->rect().size(), glm::vec2(10, 10));
}

}  // namespace
