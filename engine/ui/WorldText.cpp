/*
 * Paints a one-line string into a picture and shows it on a quad. Refresh compares the label's
 * fields with the values last drawn and calls Draw when they differ. Draw measures the line,
 * collects glyph coverage in a mask, grows that into an outline, mixes both colours, swaps the
 * picture into the texture and fits the quad to it. LateUpdate and CollectDraws both go through
 * Refresh, so the setters only store values.
 */
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRecipes.h"
#include "engine/ui/Font.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

KESTRO_TYPE(WorldText, "Engine.UI.WorldText", Render::RendererBase)
void WorldText::Reflect(TypeBuilder<WorldText>& t) {
  t.field("text", &WorldText::text)
      .field("fontSize", &WorldText::fontSize)
      .field("color", &WorldText::color)
      .field("outlineColor", &WorldText::outlineColor)
      .field("outline", &WorldText::outline)
      .field("pixelsPerUnit", &WorldText::pixelsPerUnit);
}

namespace {
// The next code point of UTF-8 text; malformed bytes read as themselves.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  // The lead byte gives the number of continuation bytes, and its low bits start the code point:
  // C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
  const auto b = static_cast<unsigned char>(s[i++]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? (b & 0x07u) : extra == 2 ? (b & 0x0Fu) : extra == 1 ? (b & 0x1Fu) : b;
  // Stops at the end of the text or at a byte that is no continuation, so a cut sequence does not
  // swallow the next character.
  while (extra-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0u) == 0x80u)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  return cp;
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

WorldText::WorldText() {
  castShadows = false;
  receiveShadows = false;
  texture_.name = "world text";
}

namespace {
// Gives the picture a new size, cleared, keeping its buffer when it is big enough.
void Reshape(Render::Image& image, int width, int height) {
  image.width = width;
  image.height = height;
  // The old pixels must go: the mask pass takes maxima and would otherwise keep traces of the
  // previous text.
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, std::uint8_t{0});
}
}  // namespace

WorldText::~WorldText() = default;

void WorldText::SetText(std::string_view value) {
  if (text != value) text.assign(value.data(), value.size());
}

void WorldText::SetColor(const Color& value) { color = value; }

void WorldText::PrepareGlyphs(std::string_view characters) {
  Font* f = ActiveFont();
  if (!f) return;
  // Draw uses this same regular face, so set fontSize first; glyphs prepared at another size do
  // not help.
  FontFace& face = f->Face(fontSize, false);
  for (std::size_t i = 0; i < characters.size();) face.GetGlyph(NextCodePoint(characters, i));
}

Font* WorldText::ActiveFont() const {
  if (font) return font.get();
  if (auto* ui = world().GetSubsystem<UISystem>()) return ui->defaultFont().get();
  return nullptr;
}

bool WorldText::Refresh() {
  const bool changed = text != drawnText_ || fontSize != drawnSize_ || outline != drawnOutline_ ||
                       !(color == drawnColor_) || !(outlineColor == drawnOutlineColor_);
  if (changed) {
    Font* f = ActiveFont();
    // The drawn values are left untouched, so the next call tries again once a font exists.
    if (!f) return false;
    Draw(*f);
  }
  return hasPicture_;
}

void WorldText::Draw(Font& f) {
  // Recorded before the empty-text return, so an empty label also counts as drawn and is not
  // redone each frame.
  drawnText_ = text;
  drawnSize_ = fontSize;
  drawnOutline_ = outline;
  drawnColor_ = color;
  drawnOutlineColor_ = outlineColor;
  FontFace& face = f.Face(fontSize, false);
  // Room for the outline plus one transparent pixel on each side: an outline of 3 gives 4.
  const int pad = std::max(outline, 0) + 1;

  // Measure: every glyph cell's top sits on the line's top.
  int penX = 0, minX = 0, maxX = 0, height = face.lineHeight();
  for (std::size_t i = 0; i < text.size();) {
    const Glyph& g = face.GetGlyph(NextCodePoint(text, i));
    minX = std::min(minX, penX + g.offsetX);
    maxX = std::max(maxX, penX + g.offsetX + g.width);
    height = std::max(height, g.height);
    penX += g.advance;
  }
  // Includes the last advance, so trailing spaces widen the picture.
  maxX = std::max(maxX, penX);
  const int width = maxX - minX + 2 * pad;
  const int imageHeight = height + 2 * pad;
  if (text.empty() || width <= 2 * pad) {
    hasPicture_ = false;
    return;
  }

  // Coverage of the glyphs, from the atlas pages' alpha.
  Render::Image& mask = scratch_;
  Reshape(mask, width, imageHeight);
  penX = 0;
  for (std::size_t i = 0; i < text.size();) {
    const Glyph& g = face.GetGlyph(NextCodePoint(text, i));
    if (g.width > 0 && g.height > 0) {
      const Render::Image& page = *face.page(g.page);
      // Subtracting minX keeps a glyph that reaches left of the pen inside the picture: with pad 4
      // and a first offset of -2, minX is -2 and left is 4.
      const int left = pad + penX + g.offsetX - minX;
      for (int row = 0; row < g.height; ++row) {
        // The glyph's y counts from the opposite end to the image rows: on a page 256 high, a cell
        // at y = 10 and 20 high starts at row 226.
        const int srcRow = page.height - g.y - g.height + row;  // the cell's top row first
        for (int col = 0; col < g.width; ++col) {
          const std::uint8_t a = page.At(g.x + col, srcRow)[3];
          std::uint8_t* dst = mask.At(left + col, pad + row);
          // Cells can overlap, and the maximum stops a glyph's empty pixels from erasing its
          // neighbour.
          dst[3] = std::max(dst[3], a);
        }
      }
    }
    penX += g.advance;
  }

  // Outline: the coverage grown by `outline` pixels (a disc), under the text's own colour.
  Render::Image& picture = picture_;
  Reshape(picture, width, imageHeight);
  const int r = std::max(outline, 0);
  const std::uint8_t fill[3] = {ToByte(color.r), ToByte(color.g), ToByte(color.b)};
  const std::uint8_t edge[3] = {ToByte(outlineColor.r), ToByte(outlineColor.g), ToByte(outlineColor.b)};
  for (int y = 0; y < imageHeight; ++y)
    for (int x = 0; x < width; ++x) {
      const float inner = mask.At(x, y)[3] / 255.0f;
      float grown = 0.0f;
      // Full coverage cannot grow further, so the search ends there.
      for (int dy = -r; dy <= r && grown < 1.0f; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          // For r = 3 the offset (2,2) is inside, 8 against 9, while (3,1) is outside with 10.
          if (dx * dx + dy * dy > r * r) continue;
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= width || sy >= imageHeight) continue;
          grown = std::max(grown, mask.At(sx, sy)[3] / 255.0f);
        }
      const float edgeAlpha = grown * outlineColor.a;
      // Text over outline: inner 0.5, an opaque text colour and edgeAlpha 0.8 give 0.5 + 0.8 * 0.5
      // = 0.9.
      const float alpha = inner * color.a + edgeAlpha * (1.0f - inner * color.a);
      std::uint8_t* out = picture.At(x, y);
      for (int c = 0; c < 3; ++c) {
        // Dividing by alpha stores straight, not premultiplied, colour; fully transparent pixels
        // skip the division by zero.
        const float mixed = alpha > 0.0f
                                ? (fill[c] * inner * color.a + edge[c] * edgeAlpha * (1.0f - inner * color.a)) / alpha
                                : 0.0f;
        out[c] = static_cast<std::uint8_t>(std::clamp(mixed, 0.0f, 255.0f));
      }
      out[3] = ToByte(alpha);
    }
  picture.name = "world text";
  texture_.SwapImage(picture_);  // picture_ keeps the previous picture's buffer for the next redraw
  hasPicture_ = true;

  // Must follow the swap, because size() reads the texture's dimensions.
  const glm::vec2 s = size();
  if (s != meshSize_) {
    if (mesh_.positions.size() == 4) {
      // The same quad at its new size: corners moved in place, no new buffers.
      for (glm::vec3& p : mesh_.positions) {
        // The quad is centred on the origin, so the sign of a coordinate tells which side the
        // corner belongs to.
        p.x = p.x < 0.0f ? -0.5f * s.x : 0.5f * s.x;
        p.y = p.y < 0.0f ? -0.5f * s.y : 0.5f * s.y;
      }
    } else {
      mesh_ = Render::MeshRecipes::Quad(s);
      mesh_.name = "world text";
    }
    mesh_.MarkChanged();
    meshSize_ = s;
  }
  // White, because the text and outline colours are already in the picture.
  block_.SetColor("_BaseColor", Color(1.0f, 1.0f, 1.0f, 1.0f));
  block_.SetTexture("_BaseMap", &texture_);
}

void WorldText::LateUpdate() { Refresh(); }

glm::vec2 WorldText::size() const {
  if (texture_.width() <= 0 || pixelsPerUnit <= 0.0f) return glm::vec2(0.0f);
  return glm::vec2(texture_.width(), texture_.height()) / pixelsPerUnit;
}

bool WorldText::WorldBounds(Render::Bounds& out) const {
  if (!hasPicture_) return false;
  const glm::vec2 h = size() * 0.5f;
  // The small depth keeps the flat quad's box from having zero thickness.
  out = Render::Bounds{{-h.x, -h.y, -0.01f}, {h.x, h.y, 0.01f}}.Transformed(transform().localToWorldMatrix());
  return true;
}

void WorldText::CollectDraws(const Render::Camera&, std::vector<Render::DrawItem>& out) {
  if (!Refresh()) return;
  // The list may already hold other items, so only those added here get this label's block. They
  // point at a member, so the label must outlive their use.
  const std::size_t first = out.size();
  AddEffectDraws(mesh_, transform().localToWorldMatrix(), "Sprite", out);
  for (std::size_t i = first; i < out.size(); ++i) out[i].block = &block_;
}

}  // namespace Engine::UI
