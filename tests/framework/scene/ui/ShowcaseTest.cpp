// The showcase screen template, instantiated headless and drawn with the software rasteriser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SoftwareRasteriser.h"
#include "engine/ui/UISystem.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/scene/ui/Button.h"
#include "framework/scene/ui/Text.h"

namespace Kestro::Testing {
namespace {

using Engine::UI::PixelAt;
using Pixel = glm::u8vec4;

// 540 x 960 pixels: one pixel is two canvas units.
constexpr glm::ivec2 screen{540, 960};

// Loads the real template from the project's assets and runs one frame, so each test starts with a
// screen that is laid out. The world is a reference into the runtime and must stay declared after
// it.
struct Showcase {
  Runtime runtime;
  Engine::World& world = runtime.world();
  Engine::Object* root = nullptr;

  Showcase() {
    auto& ui = world.AddSubsystem<Engine::UI::UISystem>(world);
    ui.SetScreenSize(screen);
    // Screen size and default font are set before the template is instantiated, so its texts and
    // layout already have them on their first frame.
    ui.SetDefaultFont(ui.LoadFont(std::string(KESTRO_SOURCE_DIR) + "/assets/Fonts/DejaVuSans-Bold.ttf"));
    world.AddSubsystem<Engine::UI::EventSystem>();
    // Must come before the load, which takes both its resources and its read context from
    // ResourcesContext.
    Managers::ResourcesContext::SetRoot(std::string(KESTRO_SOURCE_DIR) + "/assets");
    const auto t = Engine::IO::Template::Load(Managers::ResourcesContext::Resources(), "Templates/Showcase/ui-showcase",
                                              Managers::ResourcesContext::ReadContext());
    root = &t.Instantiate(world);
    runtime.RunFrames(1);
  }
  // Draws the current state of the world on opaque black without running a frame, so a test
  // decides itself how far time moves between two images.
  Engine::Render::Image Render() {
    const auto list = Engine::UI::Canvas::BuildWorldDrawList(world);
    auto target = Engine::UI::MakeTarget(list.screenSize.x, list.screenSize.y, {0, 0, 0, 255});
    Engine::UI::Rasterise(list, target);
    return target;
  }
  template <class T>
  T& Find(const char* path) {
    // The path is relative to the template's root, with a slash between levels.
    Engine::Transform* t = root->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t->template GetComponent<T>();
  }
  // The pixel under a canvas point.
  static Pixel At(const Engine::Render::Image& image, float x, float y) {
    // Halves canvas units to get pixels: the point (540, 1710) reads pixel (270, 855).
    return PixelAt(image, static_cast<int>(x / 2.0f), static_cast<int>(y / 2.0f));
  }
};

Pixel Rgb(float r, float g, float b) {
  // Adding a half before the cast rounds to the nearest byte: 0.35 becomes 89.25, then 89.75, and
  // is cut to 89.
  auto c = [](float v) { return static_cast<unsigned char>(v * 255.0f + 0.5f); };
  return {c(r), c(g), c(b), 255};
}

::testing::AssertionResult Near(Pixel actual, Pixel expected) {
  // Allows a difference of 2 per channel for rounding and blending, and leaves alpha out.
  for (int i = 0; i < 3; ++i)
    if (std::abs(int(actual[i]) - int(expected[i])) > 2)
      return ::testing::AssertionFailure() << "pixel (" << int(actual[0]) << ", " << int(actual[1]) << ", "
                                           << int(actual[2]) << ") instead of (" << int(expected[0]) << ", "
                                           << int(expected[1]) << ", " << int(expected[2]) << ")";
  return ::testing::AssertionSuccess();
}

// Pixels inside a canvas rectangle that are close to a colour.
int Count(const Engine::Render::Image& image, glm::vec2 min, glm::vec2 max, Pixel colour) {
  // The upper bounds are excluded: x from 140 to 940 covers pixels 70 to 469, 400 columns.
  int n = 0;
  for (int y = static_cast<int>(min.y / 2); y < static_cast<int>(max.y / 2); ++y)
    for (int x = static_cast<int>(min.x / 2); x < static_cast<int>(max.x / 2); ++x)
      n += Near(PixelAt(image, x, y), colour) ? 1 : 0;
  return n;
}

// The colours the template is expected to produce, as bytes to compare with rendered pixels.
const Pixel background = Rgb(0.1f, 0.2f, 0.35f);
const Pixel iconRed = Rgb(0.9f, 0.25f, 0.3f);
const Pixel panelCream = Rgb(1, 0.95f, 0.85f);
const Pixel titleInk = Rgb(0.15f, 0.15f, 0.2f);
const Pixel progressGreen = Rgb(0.3f, 0.8f, 0.4f);
const Pixel buttonOrange = Rgb(1, 0.6f, 0.1f);
const Pixel buttonPressed = Rgb(0.7f, 0.4f, 0.05f);

TEST(UiShowcase, DrawsEveryPieceWhereTheTemplatePutsIt) {
  Showcase s;
  const auto image = s.Render();
  // Writes the image to the path in this variable when it is set, so a person can look at it; the
  // checks do not depend on it.
  if (const char* out = std::getenv("KESTRO_SHOWCASE_PNG")) image.WritePng(out);
  ASSERT_EQ(image.width, screen.x);
  EXPECT_TRUE(Near(Showcase::At(image, 10, 10), background));
  // A round icon: its centre is red, the corner of its square is not.
  EXPECT_TRUE(Near(Showcase::At(image, 540, 1710), iconRed));
  // This point is 96 units from the icon's centre on both axes, about 136 in a straight line,
  // which puts it outside the circle.
  EXPECT_TRUE(Near(Showcase::At(image, 444, 1614), background));
  // A sliced panel: solid inside, its corners rounded at the sprite's radius whatever its size.
  EXPECT_TRUE(Near(Showcase::At(image, 200, 1150), panelCream));
  EXPECT_TRUE(Near(Showcase::At(image, 900, 1480), panelCream));
  // Two opposite corners, mirrored about the panel's centre at (540, 1310). A panel drawn with
  // square corners would show cream here.
  EXPECT_TRUE(Near(Showcase::At(image, 143, 1113), background));
  EXPECT_TRUE(Near(Showcase::At(image, 937, 1507), background));
  // The title's letters in the middle of the panel.
  EXPECT_GT(Count(image, {140, 1250}, {940, 1370}, titleInk), 200);
  // The band below the title holds no ink, so the count above comes from the letters and not from
  // the panel itself.
  EXPECT_EQ(Count(image, {140, 1110}, {940, 1200}, titleInk), 0);
  // Half a radial fill from the bottom, clockwise: the left half.
  EXPECT_TRUE(Near(Showcase::At(image, 200, 710), progressGreen));
  // Two heights on the left at x 200 must be filled, and two on the right at x 380 must be empty,
  // so a fill of the wrong half or direction fails.
  EXPECT_TRUE(Near(Showcase::At(image, 200, 840), progressGreen));
  EXPECT_TRUE(Near(Showcase::At(image, 380, 710), background));
  EXPECT_TRUE(Near(Showcase::At(image, 380, 600), background));
  // The button face with its white label.
  EXPECT_TRUE(Near(Showcase::At(image, 640, 660), buttonOrange));
  // A low threshold, because the edges of letters blend with the orange and do not count as white.
  EXPECT_GT(Count(image, {650, 660}, {930, 760}, Rgb(1, 1, 1)), 100);
}

TEST(UiShowcase, TheTitleShowsNewDataWithItsTemplate) {
  Showcase s;
  auto& title = s.Find<Entities::Text>("panel/title");
  const auto before = s.Render();
  // The number goes into the title's own text pattern, which turns 3 into "Level 3". No frame runs
  // before the second image, so the change must reach the drawing by itself.
  title.SetData({3});
  EXPECT_EQ(title.GetValue(), "Level 3");
  const auto after = s.Render();
  int changed = 0;
  for (int y = 1250 / 2; y < 1370 / 2; ++y)
    for (int x = 140 / 2; x < 940 / 2; ++x) changed += PixelAt(before, x, y) != PixelAt(after, x, y);
  // Compares just the title's area pixel by pixel; more than 20 differences show that the new text
  // was really drawn.
  EXPECT_GT(changed, 20);
}

TEST(UiShowcase, PressingTheButtonDarkensItAndAClickRunsTheCallbackBoundInTheTemplate) {
  Showcase s;
  auto& button = s.Find<Entities::Button>("button");
  auto& label = s.root->transform().Find("button/label")->object();
  const glm::vec3 labelRest = label.transform().localPosition();
  // The press lands in the middle of the label's area, so it must reach the button through its
  // child.
  s.world.input().PointerDown({790, 710});
  // Twenty frames let the fade and the scale animation finish before their end values are
  // compared.
  s.runtime.RunFrames(20);
  EXPECT_TRUE(button.isPressed);
  EXPECT_NEAR(button.transform().localScale().x, 0.95f, 1e-3f);
  EXPECT_EQ(label.transform().localPosition(), labelRest + glm::vec3(0, -12, 0));
  // Sampled outside the label's area, so the pixel shows the button's face and not a white letter.
  EXPECT_TRUE(Near(Showcase::At(s.Render(), 640, 660), buttonPressed));
  s.world.input().PointerUp({790, 710});
  s.runtime.RunFrames(20);
  EXPECT_TRUE(Near(Showcase::At(s.Render(), 640, 660), buttonOrange));
  EXPECT_NEAR(button.transform().localScale().x, 1.0f, 1e-3f);
  EXPECT_EQ(label.transform().localPosition(), labelRest);
  // The template binds the click to the title, so its new text proves that the callback was
  // resolved from data and run.
  EXPECT_EQ(s.Find<Entities::Text>("panel/title").GetValue(), "Pressed!");
}

}  // namespace
}  // namespace Kestro::Testing
