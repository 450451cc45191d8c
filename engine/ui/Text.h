#pragma once
// A text label: rich text laid out in its rectangle with one of nine alignments, word wrapping or
// horizontal overflow, vertical truncation or overflow, and a line spacing factor. Glyphs come
// from the font's atlas for each size used (see Font.h). Without a font (neither set nor a default
// in the UI system) a label draws nothing and prefers a size of zero.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// One glyph as laid out, in the label's local space.
struct LaidOutGlyph {
  char32_t codePoint = 0;
  glm::vec2 min{0.0f}, max{0.0f};  // the glyph's cell
  float penX = 0.0f;               // pen position on the line
  int line = 0;
  Color color;
  int size = 0;
  bool bold = false;
};

struct TextLayout {
  std::vector<LaidOutGlyph> glyphs;
  std::vector<float> lineWidths;
  float width = 0.0f;   // widest line
  float height = 0.0f;  // all lines
  int visibleLines = 0;
};

class Text : public Graphic {
  KESTRO_REFLECTED(Text)

 public:
  std::string text;
  std::shared_ptr<Font> font;
  int fontSize = 40;
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;
  bool supportRichText = true;

  void SetText(std::string value) { text = std::move(value); }
  // The font used: this label's, else the UI system's default.
  Font* activeFont() const;
  // Width of the longest line without wrapping; height of the text wrapped at the current width.
  float preferredWidth() const;
  float preferredHeight() const;
  // Lays the text out in the current rectangle (or unbounded when wrap is false).
  TextLayout Layout(bool wrap) const;
  // The same into `out` (cleared first, its lists' storage kept). With the label's own working
  // buffers, laying out again allocates nothing once they have room: a counter changing during a
  // race redraws without allocating.
  void Layout(bool wrap, TextLayout& out) const;

  void PopulateMesh(GraphicMesh& mesh) const override;

 private:
  struct LayoutBuffers;  // Text.cpp
  struct LayoutBuffersDeleter {
    void operator()(LayoutBuffers* buffers) const;
  };
  LayoutBuffers& Buffers() const;
  mutable std::unique_ptr<LayoutBuffers, LayoutBuffersDeleter> buffers_;
};

}  // namespace Engine::UI

KESTRO_DECLARE_ENUM(Engine::UI::TextAnchor)
KESTRO_DECLARE_ENUM(Engine::UI::HorizontalWrapMode)
KESTRO_DECLARE_ENUM(Engine::UI::VerticalWrapMode)
