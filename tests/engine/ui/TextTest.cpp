/*
 * Follows text from markup to pixels: parsing tags into styled characters, measuring and wrapping
 * lines, aligning them, and drawing glyphs from atlas pages. The parser tests need no canvas,
 * while the others use a label in a fixture that installs a default font first. Sizes depend on
 * the font file, so most tests measure a sample with preferredWidth or preferredHeight and compare
 * later layouts with it. Changing a label's fields is enough for the next measurement to reflect
 * them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "CanvasFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace {

using Engine::Color;
using Engine::UI::ParseRichText;
using Engine::UI::Text;
using UiTest::CanvasFixture;

// Stops before the extension, which the LoadFont calls add.
const std::string fontPath = std::string(KESTRO_SOURCE_DIR) + "/assets/Fonts/DejaVuSans-Bold";

TEST(RichText, TagsStyleTheCharactersTheyEnclose) {
  // The arguments after the text are the style outside any tag: white, size 10, not bold. Tags
  // produce no characters, so five remain.
  const auto chars = ParseRichText("a<b>b</b><color=#ff0000>c<size=20>d</size></color>e", Color(1, 1, 1), 10, false);
  ASSERT_EQ(chars.size(), 5u);
  EXPECT_FALSE(chars[0].bold);
  EXPECT_TRUE(chars[1].bold);
  EXPECT_EQ(chars[2].color, Color(1, 0, 0));
  EXPECT_EQ(chars[2].size, 10);
  EXPECT_EQ(chars[3].size, 20);
  // Nested tags add up: d takes its size from the inner tag and keeps the colour of the outer one.
  EXPECT_EQ(chars[3].color, Color(1, 0, 0));
  EXPECT_EQ(chars[4].color, Color(1, 1, 1));
  EXPECT_EQ(chars[4].size, 10);
}

TEST(RichText, MalformedTagsStayAsTextAndUtf8IsDecoded) {
  struct Case { const char* text; std::u32string expect; };
  // A tag that is never closed, has a bad value, closes nothing, lacks its bracket or is not
  // supported stays in the text as typed. A stray byte or a sequence cut short becomes one U+FFFD,
  // and the characters before it survive.
  const Case cases[] = {
      {"<color=red>x", U"<color=red>x"},
      {"<size=abc>x", U"<size=abc>x"},
      {"</b>x", U"</b>x"},
      {"a<b", U"a<b"},
      {"<i>x</i>", U"<i>x</i>"},
      {"\xc3\xa9t\xc3\xa9", U"\u00e9t\u00e9"},
      {"bad\xff", U"bad\uFFFD"},
      {"cut\xc3", U"cut\uFFFD"},
  };
  for (const auto& c : cases) {
    std::u32string got;
    for (const auto& ch : ParseRichText(c.text, Color(), 10, false)) got.push_back(ch.codePoint);
    EXPECT_EQ(got, c.expect) << c.text;
  }
  // with rich text off every tag is literal
  EXPECT_EQ(ParseRichText("<b>x</b>", Color(), 10, false, false).size(), 8u);
}

struct TextFixture : CanvasFixture {
  Text* label = nullptr;
  explicit TextFixture(float width = 1000, float height = 1000) {
    // Needed before anything is measured, because a label without a font has a width of 0.
    ui.SetDefaultFont(ui.LoadFont(fontPath + ".ttf"));
    auto& r = Placed("label", 0, 0, width, height);
    label = &r.object().AddComponent<Text>();
    label->fontSize = 40;
  }
};

TEST(Text, PreferredWidthIsTheWidestLineAndGrowsWithTheText) {
  TextFixture f;
  f.label->text = "Hi";
  const float two = f.label->preferredWidth();
  f.label->text = "HiHi";
  // The half unit allows for small spacing differences where the two copies meet.
  EXPECT_NEAR(f.label->preferredWidth(), 2 * two, 0.5f);
  f.label->text = "HiHi\nHi";
  // A line break adds no width: the longer first line decides.
  EXPECT_NEAR(f.label->preferredWidth(), 2 * two, 0.5f);
  EXPECT_GT(two, 20.0f);
  EXPECT_LT(two, 120.0f);
  // a larger size is wider
  f.label->text = "Hi";
  f.label->fontSize = 80;
  // Slightly less than double is accepted, since glyph metrics need not scale exactly with the
  // size.
  EXPECT_GT(f.label->preferredWidth(), 1.8f * two);
}

TEST(Text, WrapsAtWordsInsideTheRectangle) {
  TextFixture f;
  f.label->text = "WORD";
  const float word = f.label->preferredWidth();
  f.label->text = "WORD";
  const float oneLine = f.label->preferredHeight();
  // Room for two words and the space between them, but not for a third.
  f.label->rectTransform()->SetSizeDelta({word * 2.5f, 1000});
  f.label->text = "WORD WORD WORD WORD";
  auto layout = f.label->Layout(true);
  ASSERT_EQ(layout.lineWidths.size(), 2u);  // two words fit a line
  // Equal widths show that the space at the break is not counted in the first line.
  EXPECT_NEAR(layout.lineWidths[0], layout.lineWidths[1], 0.5f);
  EXPECT_NEAR(f.label->preferredHeight(), 2 * oneLine, 0.5f);
  // overflow keeps one line
  f.label->horizontalOverflow = Engine::UI::HorizontalWrapMode::Overflow;
  EXPECT_EQ(f.label->Layout(true).lineWidths.size(), 1u);
  // a word longer than the line breaks between characters
  f.label->horizontalOverflow = Engine::UI::HorizontalWrapMode::Wrap;
  // Narrower than the single word, so there is no space at which to break.
  f.label->rectTransform()->SetSizeDelta({word * 0.6f, 1000});
  f.label->text = "WORD";
  EXPECT_GE(f.label->Layout(true).lineWidths.size(), 2u);
  // line spacing scales the height
  f.label->rectTransform()->SetSizeDelta({1000, 1000});
  f.label->text = "A\nB";
  const float normal = f.label->preferredHeight();
  f.label->lineSpacing = 2.0f;
  // Spacing scales the height of every line, not just the gap between them; otherwise two lines
  // would not double.
  EXPECT_NEAR(f.label->preferredHeight(), 2 * normal, 0.5f);
}

TEST(Text, SpacesAfterANewLineIndentAndTrailingSpacesDoNotCount) {
  TextFixture f;
  f.label->text = "A\n  A  ";
  const auto layout = f.label->Layout(true);
  ASSERT_EQ(layout.lineWidths.size(), 2u);
  EXPECT_GT(layout.lineWidths[1], layout.lineWidths[0]);  // the indent counts
  // The last glyph belongs to the second line, and its pen position includes the two leading
  // spaces.
  const auto& second = layout.glyphs.back();
  EXPECT_EQ(second.line, 1);
  EXPECT_GT(second.penX, 10.0f);
  f.label->text = "A  ";
  const float trailing = f.label->preferredWidth();
  f.label->text = "A";
  EXPECT_FLOAT_EQ(trailing, f.label->preferredWidth());
}

TEST(Text, TruncationDropsLinesThatDoNotFit) {
  // Four lines at size 40 need more than the 100 units of height given here.
  TextFixture f(1000, 100);
  f.label->text = "A\nB\nC\nD";
  EXPECT_LT(f.label->Layout(true).visibleLines, 4);
  // At least one line stays visible, so the label does not go blank.
  EXPECT_GE(f.label->Layout(true).visibleLines, 1);
  f.label->verticalOverflow = Engine::UI::VerticalWrapMode::Overflow;
  EXPECT_EQ(f.label->Layout(true).visibleLines, 4);
}

TEST(Text, AlignmentPlacesTheLinesInTheRectangle) {
  TextFixture f(1000, 1000);
  f.label->text = "Hi";
  using A = Engine::UI::TextAnchor;
  const float width = f.label->preferredWidth();
  struct Case { A anchor; float left; };
  // The free space, 1000 - width, goes to the right, is split in half, or goes to the left.
  for (const Case c : {Case{A::UpperLeft, 0}, Case{A::MiddleCenter, (1000 - width) / 2}, Case{A::LowerRight, 1000 - width}}) {
    f.label->alignment = c.anchor;
    const auto layout = f.label->Layout(true);
    ASSERT_FALSE(layout.glyphs.empty());
    EXPECT_NEAR(layout.glyphs.front().penX, c.left, 1.0f);
    // Measured upward from the bottom of the rectangle, so text at the top is near 1000 and a
    // single line at the bottom stays below 100.
    const float top = layout.glyphs.front().max.y;
    if (c.anchor == A::UpperLeft) {
      EXPECT_NEAR(top, 1000, 1.0f);
    }
    if (c.anchor == A::LowerRight) {
      EXPECT_LT(top, 100);
    }
  }
}

TEST(Text, DrawsColouredGlyphsFromTheAtlas) {
  TextFixture f(1080, 1920);
  f.label->fontSize = 200;
  f.label->text = "<color=#00ff00>I</color>";
  const auto list = f.canvas->BuildDrawList();
  // The glyph comes from one atlas page, so one batch is enough, and its image is that page.
  ASSERT_EQ(list.batches.size(), 1u);
  ASSERT_NE(list.batches[0].image, nullptr);
  const auto img = f.Render();
  int green = 0, other = 0;
  // Scans the upper left corner of the screen, where the label starts its text.
  for (int y = 1700; y < 1920; ++y)
    for (int x = 0; x < 200; ++x) {
      const auto p = Engine::UI::PixelAt(img, x, y);
      // Dim green pixels on the glyph's soft edge count in neither sum. Any red or blue would mean
      // that the colour tag was not applied cleanly.
      green += (p.y > 200 && p.x == 0) ? 1 : 0;
      other += (p.x > 0 || p.z > 0) ? 1 : 0;
    }
  EXPECT_GT(green, 1000);  // a tall bar of green
  EXPECT_EQ(other, 0);
}

TEST(Text, AFullAtlasPageIsKeptAndGlyphsGoToANewPage) {
  CanvasFixture f;
  auto font = f.ui.LoadFont(fontPath + ".ttf");
  Engine::UI::FontFace& face = font->Face(120);
  // Kept as a copy, so it can be compared after many more glyphs have been added.
  const Engine::UI::Glyph first = face.GetGlyph(U'A');
  const auto firstPage = face.page(first.page);
  const int size = firstPage->width;
  // Together with the accented range below, this is more than one page holds at size 120.
  for (char32_t c = U'!'; c < U'~'; ++c) face.GetGlyph(c);
  for (char32_t c = 0xC0; c < 0x17F; ++c) face.GetGlyph(c);
  EXPECT_GT(face.pageCount(), 1u);
  // The same page object, neither replaced nor enlarged, so geometry and batches that refer to it
  // stay valid.
  EXPECT_EQ(face.page(first.page), firstPage);
  EXPECT_EQ(firstPage->width, size);
  EXPECT_EQ(firstPage->height, size);
  const Engine::UI::Glyph again = face.GetGlyph(U'A');
  // The second request finds the glyph where it was, instead of placing it again on a newer page.
  EXPECT_EQ(again.x, first.x);
  EXPECT_EQ(again.y, first.y);
}

TEST(Text, AMissingFontFileIsReportedWithItsPath) {
  CanvasFixture f;
  try {
    f.ui.LoadFont("/no/such/font.ttf");
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    // The message must contain the path, so that a failed load can be traced to its file.
    EXPECT_NE(std::string(e.what()).find("/no/such/font.ttf"), std::string::npos);
  }
}

TEST(Text, WithoutAFontNothingIsDrawn) {
  // The plain fixture is used because TextFixture would install a default font.
  CanvasFixture f;
  auto& label = f.Placed("label", 0, 0, 100, 100).object().AddComponent<Text>();
  label.text = "Hello";
  // A missing font is no error: the text measures 0 and adds no batch.
  EXPECT_EQ(label.preferredWidth(), 0.0f);
  EXPECT_TRUE(f.canvas->BuildDrawList().batches.empty());
}

}  // namespace
