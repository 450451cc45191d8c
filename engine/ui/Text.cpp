/*
 * Turns a label's string into positioned glyph quads. Layout parses the rich text into styled
 * characters, pairs them with glyphs, breaks them into lines, drops the lines that do not fit and
 * places the rest by alignment. PopulateMesh runs it wrapped and emits the quads, while the two
 * preferred sizes run it just to measure. Those three share one result in the label's buffers, so
 * each call overwrites the one before.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UISystem.h"

// Layout splits the number into a row (n / 3) and a column (n % 3), so the order of the nine must
// stay as it is.
KESTRO_ENUM(Engine::UI::TextAnchor, "Engine.UI.TextAnchor",
            {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
             {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}})
KESTRO_ENUM(Engine::UI::HorizontalWrapMode, "Engine.UI.HorizontalWrapMode", {{"Wrap", 0}, {"Overflow", 1}})
KESTRO_ENUM(Engine::UI::VerticalWrapMode, "Engine.UI.VerticalWrapMode", {{"Truncate", 0}, {"Overflow", 1}})

namespace Engine::UI {

KESTRO_TYPE(Text, "Engine.UI.Text", Graphic)
void Text::Reflect(TypeBuilder<Text>& t) {
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("bold", &Text::bold)
      .field("alignment", &Text::alignment)
      .field("horizontalOverflow", &Text::horizontalOverflow)
      .field("verticalOverflow", &Text::verticalOverflow)
      .field("lineSpacing", &Text::lineSpacing)
      .field("supportRichText", &Text::supportRichText);
}

Font* Text::activeFont() const {
  // The pointer is borrowed: the label or the UI system keeps the ownership.
  if (font) return font.get();
  if (auto* ui = world().GetSubsystem<UISystem>()) return ui->defaultFont().get();
  return nullptr;
}

namespace {

struct Item {
  StyledChar c;
  FontFace* face;
  // Null for a newline, which then has no width and draws nothing. Layout holds this pointer while
  // it fetches further glyphs, so a face's glyphs must stay where they are.
  const Glyph* glyph;
};

struct Line {
  std::size_t begin = 0, end = 0;  // items, trailing spaces excluded from `end`
  float width = 0.0f;
  float height = 0.0f;
  int ascent = 0;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

struct Text::LayoutBuffers {
  RichTextBuffers rich;
  std::vector<Item> items;
  std::vector<Line> lines;
  TextLayout layout;  // for the label's own measuring and drawing
};

// Defined here because LayoutBuffers is a complete type only in this file, and deleting it needs
// the complete type.
void Text::LayoutBuffersDeleter::operator()(LayoutBuffers* buffers) const { delete buffers; }

Text::LayoutBuffers& Text::Buffers() const {
  if (!buffers_) buffers_.reset(new LayoutBuffers());
  return *buffers_;
}

TextLayout Text::Layout(bool wrap) const {
  TextLayout out;
  Layout(wrap, out);
  return out;
}

void Text::Layout(bool wrap, TextLayout& out) const {
  // Cleared before the early return, so a label without a font reports zero size instead of the
  // previous result.
  out.glyphs.clear();
  out.lineWidths.clear();
  out.width = 0.0f;
  out.height = 0.0f;
  out.visibleLines = 0;
  Font* f = activeFont();
  const RectTransform* rt = rectTransform();
  if (!f || !rt) return;
  const Rect area = rt->rect();

  LayoutBuffers& buffers = Buffers();
  ParseRichText(text, color_, fontSize, bold, supportRichText, buffers.rich);
  std::vector<Item>& items = buffers.items;
  items.clear();
  for (const StyledChar& c : buffers.rich.chars) {
    FontFace& face = f->Face(c.size, c.bold);
    items.push_back({c, &face, c.codePoint == U'\n' ? nullptr : &face.GetGlyph(c.codePoint)});
  }
  auto advance = [&](std::size_t i) { return items[i].glyph ? static_cast<float>(items[i].glyph->advance) : 0.0f; };

  // Greedy word wrap: break before the word that would cross the right edge; a word wider than
  // the whole line breaks between characters.
  std::vector<Line>& lines = buffers.lines;
  lines.clear();
  // With an infinite limit no width comparison below succeeds, so only newlines break lines.
  const float limit = wrap && horizontalOverflow == HorizontalWrapMode::Wrap ? area.width : INFINITY;
  Line line;
  float pen = 0.0f;
  bool wrapped = false;  // the current line began at a wrap (its leading spaces are dropped)
  auto finish = [&](std::size_t end) {
    line.end = end;
    while (line.end > line.begin && IsSpace(items[line.end - 1].c.codePoint)) --line.end;
    line.width = 0.0f;
    for (std::size_t k = line.begin; k < line.end; ++k) line.width += advance(k);
    lines.push_back(line);
  };
  std::size_t i = 0;
  while (i < items.size()) {
    if (items[i].c.codePoint == U'\n') {
      finish(i);
      // A line begun by a typed newline is not marked as wrapped and keeps its leading spaces.
      line = Line{i + 1};
      pen = 0.0f;
      wrapped = false;
      ++i;
      continue;
    }
    if (IsSpace(items[i].c.codePoint)) {
      if (i == line.begin && wrapped) {  // no leading spaces after a wrap
        line.begin = ++i;
        continue;
      }
      pen += advance(i);
      ++i;
      continue;
    }
    std::size_t wordEnd = i;
    float wordWidth = 0.0f;
    while (wordEnd < items.size() && items[wordEnd].c.codePoint != U'\n' && !IsSpace(items[wordEnd].c.codePoint))
      wordWidth += advance(wordEnd++);
    // With a limit of 100, a 60 wide word, a 10 wide space and another 60 wide word reach 130, so
    // the line closes at width 60. The index does not move: the second word is tried again with
    // pen at 0, and the pen > 0 test stops that from repeating forever.
    if (pen + wordWidth > limit && pen > 0.0f) {
      finish(i);
      line = Line{i};
      pen = 0.0f;
      wrapped = true;
      continue;
    }
    if (wordWidth > limit) {  // the word alone is too wide: take what fits (at least one glyph)
      // Taking the first glyph unconditionally guarantees progress on a very narrow label. Seven
      // glyphs of 30 within 100 split into 3, 3 and 1.
      std::size_t k = i;
      while (k < wordEnd && (k == i || pen + advance(k) <= limit)) pen += advance(k++);
      if (k < wordEnd) {
        finish(k);
        line = Line{k};
        pen = 0.0f;
        wrapped = true;
        i = k;
        continue;
      }
      i = k;
      continue;
    }
    pen += wordWidth;
    i = wordEnd;
  }
  // The last line has no break of its own to close it. Empty text therefore still yields one line,
  // and so the height of one line.
  finish(items.size());

  for (Line& l : lines) {
    int tallest = 0;
    // The largest ascent on the line sets its baseline, so mixed sizes line up.
    for (std::size_t k = l.begin; k < std::max(l.end, l.begin); ++k) {
      tallest = std::max(tallest, items[k].face->lineHeight());
      l.ascent = std::max(l.ascent, items[k].face->ascent());
    }
    // Lines holding only spaces come here too, since finish trimmed them to nothing.
    if (l.end == l.begin) {  // empty line: the label's own size
      FontFace& face = f->Face(fontSize, bold);
      tallest = face.lineHeight();
      l.ascent = face.ascent();
    }
    l.height = static_cast<float>(tallest) * lineSpacing;
  }

  // Lines that do not fit the rectangle are dropped when truncating (the first always stays).
  std::size_t visible = lines.size();
  float total = 0.0f;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // The half unit absorbs rounding. With a height of 100 and lines of 40 the third would reach
    // 120, so two stay and total is 80.
    if (wrap && verticalOverflow == VerticalWrapMode::Truncate && k > 0 && total + lines[k].height > area.height + 0.5f) {
      visible = k;
      break;
    }
    total += lines[k].height;
  }
  // Dropped lines count here, so preferredHeight gives the room the whole text needs; total covers
  // the visible lines and drives the alignment.
  out.height = 0.0f;
  for (const Line& l : lines) {
    out.height += l.height;
    out.width = std::max(out.width, l.width);
    out.lineWidths.push_back(l.width);
  }
  out.visibleLines = static_cast<int>(visible);

  const int a = static_cast<int>(alignment);
  const int column = a % 3, row = a / 3;
  // Y points up, so lines are placed from the top downwards. For an area from 0 to 100 and a total
  // of 80, the top starts at 100, 90 or 80 for the upper, middle and lower rows.
  float top = area.y + area.height;
  if (row == 1) top = area.y + area.height * 0.5f + total * 0.5f;
  if (row == 2) top = area.y + total;
  for (std::size_t k = 0; k < visible; ++k) {
    const Line& l = lines[k];
    float x = area.x;
    if (column == 1) x = area.x + (area.width - l.width) * 0.5f;
    if (column == 2) x = area.x + area.width - l.width;
    // Glyph offsets and advances are whole numbers, so rounding the line's start and its baseline
    // keeps each cell on whole units.
    x = std::round(x);
    const float baseline = std::round(top - static_cast<float>(l.ascent));
    float penX = 0.0f;
    for (std::size_t g = l.begin; g < l.end; ++g) {
      const Item& it = items[g];
      if (!it.glyph) continue;
      LaidOutGlyph lg;
      lg.codePoint = it.c.codePoint;
      lg.line = static_cast<int>(k);
      lg.penX = x + penX;
      lg.color = it.c.color;
      lg.size = it.c.size;
      lg.bold = it.c.bold;
      // Uses the glyph's own face, not the line's largest ascent, so smaller text sits on the
      // shared baseline.
      const float cellTop = baseline + static_cast<float>(it.face->ascent());
      lg.min = {lg.penX + static_cast<float>(it.glyph->offsetX), cellTop - static_cast<float>(it.glyph->height)};
      lg.max = {lg.min.x + static_cast<float>(it.glyph->width), cellTop};
      out.glyphs.push_back(lg);
      penX += advance(g);
    }
    top -= l.height;
  }
}

float Text::preferredWidth() const {
  TextLayout& measured = Buffers().layout;
  Layout(false, measured);
  return measured.width;
}
float Text::preferredHeight() const {
  TextLayout& measured = Buffers().layout;
  Layout(true, measured);
  return measured.height;
}

void Text::PopulateMesh(GraphicMesh& mesh) const {
  Font* f = activeFont();
  if (!f || text.empty()) return;
  TextLayout& laid = Buffers().layout;
  Layout(true, laid);
  for (const LaidOutGlyph& g : laid.glyphs) {
    if (IsSpace(g.codePoint)) continue;
    FontFace& face = f->Face(g.size, g.bold);
    const Glyph& glyph = face.GetGlyph(g.codePoint);
    // Glyphs of one label may lie on different atlas pages, so the page is chosen for each quad.
    const auto& atlas = face.page(glyph.page);
    const glm::vec2 texel(1.0f / static_cast<float>(atlas->width), 1.0f / static_cast<float>(atlas->height));
    // A cell at x = 64, 32 wide, on a page 512 wide spans u from 0.125 to 0.1875.
    const glm::vec2 uvMin = glm::vec2(glyph.x, glyph.y) * texel;
    const glm::vec2 uvMax = glm::vec2(glyph.x + glyph.width, glyph.y + glyph.height) * texel;
    mesh.AddQuad(atlas, g.min, g.max, uvMin, uvMax, g.color.ToVec4());
  }
}

}  // namespace Engine::UI
