#pragma once
// The rich-text subset labels understand: <b>…</b>, <color=#rrggbb>…</color> (or #rrggbbaa) and
// <size=N>…</size>, nested. A tag that is malformed or unknown stays in the text as written, and
// closing tags without a matching opening tag do too.
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace Engine::UI {

struct StyledChar {
  char32_t codePoint = 0;
  Color color;
  int size = 0;
  bool bold = false;
};

// Decodes UTF-8 (invalid bytes become U+FFFD) and applies the tags when richText is set.
std::vector<StyledChar> ParseRichText(std::string_view text, const Color& color, int size, bool bold,
                                      bool richText = true);

// Buffers kept by a caller that parses again and again (a label whose text changes during a race):
// parsing into them allocates nothing once they have room. The result is `chars`.
struct RichTextBuffers {
  std::vector<StyledChar> chars;
  std::vector<Color> colors;  // the open tags' values
  std::vector<int> sizes;
};
void ParseRichText(std::string_view text, const Color& color, int size, bool bold, bool richText,
                   RichTextBuffers& buffers);

}  // namespace Engine::UI
