/*
 * Renders glyphs through SDL_ttf and packs them into atlas pages, one set of pages per size and
 * bold flag. Font opens faces on demand, and a face renders a glyph the first time it is asked
 * for, then answers from its map. Pages fill in rows from the bottom, left to right, and a new
 * page starts when the current one has no room. A Font shares ownership of the session, which has
 * to outlive the open faces.
 */
#include "engine/ui/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/ui/TtfSession.h"

namespace Engine::UI {

TtfSession::TtfSession() {
  // A throw here means the destructor does not run, so TTF_Quit is called only after a successful
  // TTF_Init.
  if (TTF_Init() != 0) throw std::runtime_error(fmt::format("Cannot start SDL_ttf: {}", TTF_GetError()));
}
TtfSession::~TtfSession() { TTF_Quit(); }

namespace {
TTF_Font* AsTtf(void* p) { return static_cast<TTF_Font*>(p); }
}  // namespace

// Takes over the font handle, which the destructor closes. The page side doubles from 512 until it
// holds four line heights or reaches 4096: a height of 200 needs 800 and gets 1024.
FontFace::FontFace(void* ttfFont, int size) : font_(ttfFont), size_(size) {
  ascent_ = TTF_FontAscent(AsTtf(font_));
  descent_ = TTF_FontDescent(AsTtf(font_));
  lineHeight_ = TTF_FontLineSkip(AsTtf(font_));
  // Big enough for a few rows of the largest glyph cells.
  while (pageSize_ < 4 * std::max(lineHeight_, TTF_FontHeight(AsTtf(font_))) && pageSize_ < 4096) pageSize_ *= 2;
  AddPage();
}

FontFace::~FontFace() { TTF_CloseFont(AsTtf(font_)); }

void FontFace::AddPage() {
  auto page = std::make_shared<Render::Image>();
  page->name = fmt::format("glyphs-{}-{}", size_, pages_.size());
  page->width = pageSize_;
  page->height = pageSize_;
  // All zero bytes, so the gaps between glyphs are transparent.
  page->pixels.assign(static_cast<std::size_t>(pageSize_) * static_cast<std::size_t>(pageSize_) * 4, 0);
  pages_.push_back(std::move(page));
  shelfX_ = 1;
  shelfY_ = 1;
  shelfHeight_ = 0;
}

// Puts the cell on the current row, with one free pixel around it against bleeding from
// neighbours. On a 512 page with the row at x = 500, a cell 20 wide would need 521, so a new row
// starts above the tallest cell of this one. The caller must make sure the cell fits an empty
// page.
void FontFace::Place(int width, int height, int& page, int& x, int& y) {
  if (shelfX_ + width + 1 > pageSize_) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height + 1 > pageSize_) AddPage();
  page = static_cast<int>(pages_.size()) - 1;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width + 1;
  shelfHeight_ = std::max(shelfHeight_, height);
}

const Glyph& FontFace::GetGlyph(char32_t codePoint) {
  if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) return it->second;
  Glyph glyph;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  const auto cp = static_cast<Uint32>(codePoint);
  if (TTF_GlyphMetrics32(AsTtf(font_), cp, &minX, &maxX, &minY, &maxY, &advance) == 0) glyph.advance = advance;
  // Only an overhang to the left moves the cell: a minX of -2 gives -2, a minX of 3 gives 0.
  glyph.offsetX = std::min(0, minX);
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(AsTtf(font_), cp, SDL_Color{255, 255, 255, 255});
  if (rendered) {
    // RGBA32 fixes the byte order on every platform, so alpha is always the fourth byte.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    // A glyph that is empty or too large for a page keeps a size of zero but still has its
    // advance.
    if (rgba && rgba->w > 0 && rgba->h > 0 && rgba->w < pageSize_ - 2 && rgba->h < pageSize_ - 2) {
      glyph.width = rgba->w;
      glyph.height = rgba->h;
      Place(glyph.width, glyph.height, glyph.page, glyph.x, glyph.y);
      Render::Image& atlas = *pages_[static_cast<std::size_t>(glyph.page)];
      SDL_LockSurface(rgba);
      for (int row = 0; row < rgba->h; ++row) {
        // Rows are stepped by pitch, as a surface row may be padded beyond its pixels.
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch;
        // Surfaces and images both run top to bottom; glyph.y counts from the page's bottom (uv v up).
        const int dstRow = atlas.height - glyph.y - glyph.height + row;
        auto* dst = atlas.pixels.data() +
                    (static_cast<std::size_t>(dstRow) * static_cast<std::size_t>(atlas.width) +
                     static_cast<std::size_t>(glyph.x)) * 4;
        for (int col = 0; col < rgba->w; ++col) {
          // Colour is plain white and only the coverage goes into alpha, which leaves the tint to
          // the vertex colour.
          dst[col * 4 + 0] = 255;
          dst[col * 4 + 1] = 255;
          dst[col * 4 + 2] = 255;
          dst[col * 4 + 3] = src[col * 4 + 3];
        }
      }
      SDL_UnlockSurface(rgba);
      ++atlas.version;
    }
    if (rgba) SDL_FreeSurface(rgba);
  }
  // Failed glyphs are stored too, so they are not rendered again. References into the map stay
  // valid as it grows.
  return glyphs_.emplace(codePoint, glyph).first->second;
}

Font::Font(std::shared_ptr<TtfSession> session, std::string path) : session_(std::move(session)), path_(std::move(path)) {
  // Open once now so a bad file fails where it is named, not on first draw.
  TTF_Font* probe = TTF_OpenFont(path_.c_str(), 16);
  if (!probe) throw std::runtime_error(fmt::format("Cannot open font '{}': {}", path_, TTF_GetError()));
  // The probe is kept as the regular face of size 16 instead of being opened twice.
  faces_[{16, false}] = std::make_unique<FontFace>(probe, 16);
}

// The faces close their fonts here, while session_ still keeps SDL_ttf running.
Font::~Font() { faces_.clear(); }

FontFace& Font::Face(int size, bool bold) {
  // Sizes outside the range share the face at its limit, so 0 and 1 give the same one.
  size = std::clamp(size, 1, 512);
  auto& slot = faces_[{size, bold}];
  // If opening throws, the slot stays empty and the next call tries again.
  if (!slot) {
    TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
    if (!f) throw std::runtime_error(fmt::format("Cannot open font '{}' at size {}: {}", path_, size, TTF_GetError()));
    // The style has to be set before FontFace reads the metrics.
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    slot = std::make_unique<FontFace>(f, size);
  }
  return *slot;
}

}  // namespace Engine::UI
