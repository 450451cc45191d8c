#include "engine/ui/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/ui/TtfSession.h"

namespace Engine::UI {

TtfSession::TtfSession() {
  if (TTF_Init() != 0) throw std::runtime_error(fmt::format("Cannot start SDL_ttf: {}", TTF_GetError()));
}
TtfSession::~TtfSession() { TTF_Quit(); }

namespace {
constexpr int atlasWidth = 512;
constexpr int atlasStartHeight = 256;
TTF_Font* AsTtf(void* p) { return static_cast<TTF_Font*>(p); }
}  // namespace

FontFace::FontFace(void* ttfFont, int size) : font_(ttfFont), size_(size) {
  ascent_ = TTF_FontAscent(AsTtf(font_));
  descent_ = TTF_FontDescent(AsTtf(font_));
  lineHeight_ = TTF_FontLineSkip(AsTtf(font_));
  atlas_ = std::make_shared<Render::Image>();
  atlas_->name = fmt::format("glyphs-{}", size);
  atlas_->width = atlasWidth;
  atlas_->height = atlasStartHeight;
  atlas_->pixels.assign(static_cast<std::size_t>(atlasWidth) * atlasStartHeight * 4, 0);
  // One opaque white texel at (0, 0) so solid quads could share the atlas.
  std::fill_n(atlas_->pixels.begin(), 4, std::uint8_t{255});
}

FontFace::~FontFace() { TTF_CloseFont(AsTtf(font_)); }

void FontFace::Place(int width, int height, int& x, int& y) {
  if (shelfX_ + width + 1 > atlas_->width) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 1;
    shelfHeight_ = 0;
  }
  while (shelfY_ + height + 1 > atlas_->height) {
    // Grow upwards: rows are stored bottom to top, so glyphs already placed keep their pixels.
    atlas_->height *= 2;
    atlas_->pixels.resize(static_cast<std::size_t>(atlas_->width) * static_cast<std::size_t>(atlas_->height) * 4, 0);
  }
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
  glyph.offsetX = std::min(0, minX);
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(AsTtf(font_), cp, SDL_Color{255, 255, 255, 255});
  if (rendered) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba && rgba->w > 0 && rgba->h > 0) {
      glyph.width = rgba->w;
      glyph.height = rgba->h;
      Place(glyph.width, glyph.height, glyph.x, glyph.y);
      SDL_LockSurface(rgba);
      for (int row = 0; row < rgba->h; ++row) {
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch;
        const int dstRow = glyph.y + glyph.height - 1 - row;  // surfaces run top to bottom
        auto* dst = atlas_->pixels.data() +
                    (static_cast<std::size_t>(dstRow) * static_cast<std::size_t>(atlas_->width) +
                     static_cast<std::size_t>(glyph.x)) * 4;
        for (int col = 0; col < rgba->w; ++col) {
          dst[col * 4 + 0] = 255;
          dst[col * 4 + 1] = 255;
          dst[col * 4 + 2] = 255;
          dst[col * 4 + 3] = src[col * 4 + 3];
        }
      }
      SDL_UnlockSurface(rgba);
      ++atlas_->version;
    }
    if (rgba) SDL_FreeSurface(rgba);
  }
  return glyphs_.emplace(codePoint, glyph).first->second;
}

Font::Font(std::shared_ptr<TtfSession> session, std::string path) : session_(std::move(session)), path_(std::move(path)) {
  // Open once now so a bad file fails where it is named, not on first draw.
  TTF_Font* probe = TTF_OpenFont(path_.c_str(), 16);
  if (!probe) throw std::runtime_error(fmt::format("Cannot open font '{}': {}", path_, TTF_GetError()));
  faces_[{16, false}] = std::make_unique<FontFace>(probe, 16);
}

Font::~Font() { faces_.clear(); }

FontFace& Font::Face(int size, bool bold) {
  size = std::clamp(size, 1, 512);
  auto& slot = faces_[{size, bold}];
  if (!slot) {
    TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
    if (!f) throw std::runtime_error(fmt::format("Cannot open font '{}' at size {}: {}", path_, size, TTF_GetError()));
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    slot = std::make_unique<FontFace>(f, size);
  }
  return *slot;
}

}  // namespace Engine::UI
