// Text in the 3D world: drawn from the UI's font atlas into a picture of its own, outlined, sized
// by its pixels per unit, redrawn only when something changed, and drawn as one quad.
#include <gtest/gtest.h>

#include <string>

#include "CanvasFixture.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/ui/Font.h"
#include "engine/ui/WorldText.h"

namespace {

const std::string fontPath = std::string(KESTRO_SOURCE_DIR) + "/assets/Fonts/DejaVuSans-Bold.ttf";

struct Inked {
  int fill = 0, outline = 0;
};
// Pixels that are mostly the text's white, and mostly the outline's dark colour.
Inked Count(const Engine::Render::Image& image) {
  Inked n;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const auto* p = image.At(x, y);
      if (p[3] < 128) continue;
      if (p[0] > 200) ++n.fill;
      else if (p[0] < 60) ++n.outline;
    }
  return n;
}

class WorldTextTest : public ::testing::Test {
 protected:
  UiTest::CanvasFixture f;
  Engine::UI::WorldText& label = f.world.CreateObject("label").AddComponent<Engine::UI::WorldText>();
  void SetUp() override { f.ui.SetDefaultFont(f.ui.LoadFont(fontPath)); }
};

TEST_F(WorldTextTest, DrawsTheTextWithAnOutlineFromTheUisDefaultFont) {
  label.SetText("Mia");
  ASSERT_TRUE(label.Refresh());
  const Engine::Render::Image& image = label.image();
  const Inked ink = Count(image);
  EXPECT_GT(ink.fill, 100);
  EXPECT_GT(ink.outline, 50);
  // Its size in the world follows its pixels.
  EXPECT_FLOAT_EQ(label.size().x, image.width / label.pixelsPerUnit);
  EXPECT_FLOAT_EQ(label.size().y, image.height / label.pixelsPerUnit);
}

TEST_F(WorldTextTest, ALongerTextMakesAWiderPictureAndTheTopOfAGlyphIsStoredFirst) {
  label.SetText("1");
  label.Refresh();
  const int narrow = label.image().width;
  label.SetText("Theodora");
  label.Refresh();
  EXPECT_GT(label.image().width, 3 * narrow);
  // A "T" alone: its bar (first rows with ink) is wider than its stem (last rows with ink).
  label.SetText("T");
  label.outline = 0;
  label.Refresh();
  const auto& image = label.image();
  std::vector<int> rows;
  for (int y = 0; y < image.height; ++y) {
    int n = 0;
    for (int x = 0; x < image.width; ++x) n += image.At(x, y)[3] > 128 ? 1 : 0;
    if (n) rows.push_back(n);
  }
  ASSERT_GT(rows.size(), 5u);
  EXPECT_GT(rows.front(), 2 * rows.back());
}

TEST_F(WorldTextTest, RedrawsOnlyWhenTheTextOrItsLookChanges) {
  label.SetText("2");
  label.Refresh();
  const auto version = label.image().version;
  const void* pixels = label.image().pixels.data();
  label.SetText("2");
  label.Refresh();
  EXPECT_EQ(label.image().pixels.data(), pixels) << "the same text is not drawn again";
  EXPECT_EQ(label.image().version, version);
  auto redFill = [&] {
    int n = 0;
    const auto& image = label.image();
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const auto* p = image.At(x, y);
        n += (p[3] > 200 && p[0] > 200 && p[1] < 60) ? 1 : 0;
      }
    return n;
  };
  EXPECT_EQ(redFill(), 0);
  label.SetColor(Engine::Color(1, 0, 0, 1));
  label.Refresh();
  EXPECT_GT(redFill(), 50) << "a new colour draws the picture again";
}

TEST_F(WorldTextTest, WithoutAnyFontOrTextItDrawsNothing) {
  Engine::UI::WorldText& bare = f.world.CreateObject("bare").AddComponent<Engine::UI::WorldText>();
  Engine::Render::Camera& camera = f.world.CreateObject("camera").AddComponent<Engine::Render::Camera>();
  std::vector<Engine::Render::DrawItem> draws;
  bare.CollectDraws(camera, draws);
  EXPECT_TRUE(draws.empty()) << "an empty text";
  bare.SetText("3");
  bare.CollectDraws(camera, draws);
  EXPECT_EQ(draws.size(), 1u) << "one quad";
}

}  // namespace
