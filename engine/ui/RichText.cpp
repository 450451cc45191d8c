/*
 * Converts UTF-8 text with optional tags into one styled code point per visible character. The
 * parser offers each '<' to ApplyTag, which either consumes a whole tag and updates the open
 * styles or returns 0, and then the '<' is decoded as ordinary text. Colours and sizes are stacks
 * whose bottom entry is the caller's default, so the top entry is the current style.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <string>
#include <utility>

namespace Engine::UI {

namespace {

// Needs i inside the text. Advances i past the sequence, or by one byte on bad input so that
// decoding resumes at the next byte.
char32_t DecodeOne(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t cp = 0;
  if (b < 0x80) { ++i; return b; }
  if ((b & 0xE0) == 0xC0) { extra = 1; cp = b & 0x1F; }
  else if ((b & 0xF0) == 0xE0) { extra = 2; cp = b & 0x0F; }
  else if ((b & 0xF8) == 0xF0) { extra = 3; cp = b & 0x07; }
  else { ++i; return 0xFFFD; }
  // The sequence is cut off by the end of the text.
  if (i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((c & 0xC0) != 0x80) { ++i; return 0xFFFD; }
    // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

struct State {
  std::vector<Color>& colors;
  std::vector<int>& sizes;
  int boldDepth = 0;
};

// Tries to apply the tag at s[i] (s[i] == '<'); returns its length, or 0 when it is not a tag.
std::size_t ApplyTag(std::string_view s, std::size_t i, State& st) {
  // In "a < b <b>" the first '<' pairs with the final '>' and matches no tag, so it stays as text;
  // the real <b> is tried when its own '<' is reached.
  const std::size_t close = s.find('>', i);
  if (close == std::string_view::npos) return 0;
  const std::string_view tag = s.substr(i + 1, close - i - 1);
  const std::size_t length = close - i + 1;
  if (tag == "b") { ++st.boldDepth; return length; }
  if (tag == "/b") {
    if (st.boldDepth == 0) return 0;
    --st.boldDepth;
    return length;
  }
  if (tag == "/color") {
    // The bottom entry is never popped, which keeps back() valid.
    if (st.colors.size() <= 1) return 0;
    st.colors.pop_back();
    return length;
  }
  if (tag == "/size") {
    if (st.sizes.size() <= 1) return 0;
    st.sizes.pop_back();
    return length;
  }
  if (tag.starts_with("color=")) {
    Color c;
    // The copy supplies the terminating null that a string_view lacks.
    const std::string value(tag.substr(6));
    if (!Color::FromHex(value.c_str(), c)) return 0;
    st.colors.push_back(c);
    return length;
  }
  if (tag.starts_with("size=")) {
    const std::string_view value = tag.substr(5);
    int n = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The number must fill the whole value, so "12px", an overflow, zero and negatives leave the
    // tag as text.
    if (ec != std::errc() || end != value.data() + value.size() || n <= 0) return 0;
    st.sizes.push_back(n);
    return length;
  }
  return 0;
}

}  // namespace

std::vector<StyledChar> ParseRichText(std::string_view text, const Color& color, int size, bool bold,
                                      bool richText) {
  RichTextBuffers buffers;
  ParseRichText(text, color, size, bold, richText, buffers);
  return std::move(buffers.chars);
}

void ParseRichText(std::string_view text, const Color& color, int size, bool bold, bool richText,
                   RichTextBuffers& buffers) {
  buffers.colors.clear();
  buffers.sizes.clear();
  State st{buffers.colors, buffers.sizes};
  st.colors.push_back(color);
  st.sizes.push_back(size);
  std::vector<StyledChar>& out = buffers.chars;
  out.clear();
  // Each character uses at least one byte, so the byte count is an upper bound. Clearing keeps the
  // capacity for the next parse.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (richText && text[i] == '<') {
      if (const std::size_t n = ApplyTag(text, i, st)) {
        i += n;
        continue;
      }
    }
    const char32_t cp = DecodeOne(text, i);
    // The caller's bold holds throughout; tags can only add to it.
    out.push_back({cp, st.colors.back(), st.sizes.back(), bold || st.boldDepth > 0});
  }
}

}  // namespace Engine::UI
