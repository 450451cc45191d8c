#pragma once
// A TrueType font file opened through SDL_ttf at the sizes the texts ask for. Each size (and bold
// flag) is a face with its own glyph atlas, filled on first use and shared by every text label, so
// labels of one font and size batch into one texture. A full atlas page is never resized (uvs
// already handed out stay valid); further glyphs go to a new page.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Image.h"

namespace Engine::UI {

class TtfSession;  // keeps SDL_ttf initialised while any font is open

struct Glyph {
  int page = 0;      // atlas page
  int x = 0, y = 0;  // lower-left corner of the glyph's cell, y counted up from the page's bottom row
  int width = 0, height = 0;  // cell size in pixels; the cell's top lies at baseline + ascent
  int advance = 0;
  int offsetX = 0;  // cell's left edge relative to the pen position
};

class FontFace {
 public:
  FontFace(void* ttfFont, int size);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int size() const { return size_; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }  // negative
  int lineHeight() const { return lineHeight_; }
  // The glyph for a code point, rendered into the atlas on first use.
  const Glyph& GetGlyph(char32_t codePoint);
  const std::shared_ptr<Render::Image>& page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
  std::size_t pageCount() const { return pages_.size(); }

 private:
  void AddPage();
  void Place(int width, int height, int& page, int& x, int& y);

  void* font_;  // TTF_Font
  int size_;
  int ascent_ = 0, descent_ = 0, lineHeight_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<std::shared_ptr<Render::Image>> pages_;
  int pageSize_ = 512;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

class Font {
 public:
  // Throws std::runtime_error naming the file when it cannot be opened.
  Font(std::shared_ptr<TtfSession> session, std::string path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return path_; }
  FontFace& Face(int size, bool bold = false);

 private:
  std::shared_ptr<TtfSession> session_;
  std::string path_;
  std::map<std::pair<int, bool>, std::unique_ptr<FontFace>> faces_;
};

}  // namespace Engine::UI
