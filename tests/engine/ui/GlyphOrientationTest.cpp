// Glyphs are stored in their atlas top row first, like every other picture, and drawn upright.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CanvasFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace {

const std::string fontPath = std::string(KESTRO_SOURCE_DIR) + "/assets/Fonts/DejaVuSans-Bold.ttf";

// Lit pixels of each row of a region, first row of the range first.
template <class Lit>
std::vector<int> RowInk(int x0, int x1, int rowFrom, int rowTo, Lit lit) {
  std::vector<int> ink;
  for (int y = rowFrom; y != rowTo; y += rowTo > rowFrom ? 1 : -1) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += lit(x, y) ? 1 : 0;
    if (n > 0) ink.push_back(n);
  }
  return ink;
}

TEST(GlyphOrientation, TheBarOfATIsAtItsTopInTheAtlasAndOnTheScreen) {
  UiTest::CanvasFixture f(glm::ivec2(1080, 1920));
  const auto font = f.ui.LoadFont(fontPath);
  f.ui.SetDefaultFont(font);
  auto& label = f.Placed("label", 0, 0, 1080, 1920).object().AddComponent<Engine::UI::Text>();
  label.fontSize = 200;
  label.text = "T";

  // In the atlas: the first inked row of the glyph's cell (its top, stored first) is the wide bar.
  Engine::UI::FontFace& face = font->Face(200);
  const Engine::UI::Glyph glyph = face.GetGlyph(U'T');
  const auto& atlas = *face.page(glyph.page);
  const int top = atlas.height - glyph.y - glyph.height;  // the cell's first stored row
  const auto atlasInk = RowInk(glyph.x, glyph.x + glyph.width, top, top + glyph.height,
                               [&](int x, int y) { return atlas.At(x, y)[3] > 128; });
  ASSERT_GT(atlasInk.size(), 10u);
  EXPECT_GT(atlasInk.front(), 2 * atlasInk.back()) << "bar first, stem last";

  // On the screen (rows counted from the bottom): the highest inked row is the bar.
  const auto image = f.Render();
  const auto screenInk = RowInk(0, 300, 1919, 1000, [&](int x, int y) { return Engine::UI::PixelAt(image, x, y).x > 128; });
  ASSERT_GT(screenInk.size(), 10u);
  EXPECT_GT(screenInk.front(), 2 * screenInk.back()) << "bar above the stem";
}

}  // namespace
