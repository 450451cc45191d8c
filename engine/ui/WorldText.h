#pragma once
// Text in the 3D world: a one-line label drawn into a picture of its own, from the glyphs of the
// UI's font atlas (the same faces the canvas labels use), and shown on a quad facing -z of its
// object, like a sprite. A dark outline keeps it readable over any scene. The picture is redrawn
// only when the text, size or colours change, so a label that stays the same costs one quad.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererBase.h"
#include "engine/render/Texture.h"
#include "engine/ui/Fwd.h"

namespace Engine::UI {

class WorldText : public Render::RendererBase {
  KESTRO_REFLECTED(WorldText)

 public:
  WorldText();
  ~WorldText() override;

  std::string text;
  int fontSize = 48;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  Color outlineColor{0.08f, 0.08f, 0.12f, 0.85f};
  int outline = 3;                // outline width in pixels of the picture
  float pixelsPerUnit = 100.0f;  // picture pixels per world unit
  // Font to use; none: the UI system's default font.
  std::shared_ptr<Font> font;

  // Sets the text; the picture is redrawn before the next draw only when it changed.
  void SetText(std::string_view value);
  void SetColor(const Color& value);
  // Renders these characters' glyphs into the font atlas now, at this label's size: a label that
  // changes during play (names, places) then never stops a frame to render a glyph.
  void PrepareGlyphs(std::string_view characters);

  // Draws the picture now if anything changed (the renderer does it before drawing); true when
  // there is a picture. Without any font the label draws nothing.
  bool Refresh();
  const Render::Image& image() const { return texture_.image(); }
  // Size of the quad in local units.
  glm::vec2 size() const;

  // The picture is brought up to date before the renderer asks for bounds and draws.
  void LateUpdate() override;
  bool WorldBounds(Render::Bounds& out) const override;
  void CollectDraws(const Render::Camera& camera, std::vector<Render::DrawItem>& out) override;

 private:
  Font* ActiveFont() const;
  void Draw(Font& font);

  Render::Texture texture_;
  Render::Mesh mesh_;
  Render::MaterialPropertyBlock block_;
  Render::Image scratch_;      // reused between redraws
  Render::Image picture_;      // the next picture, swapped with the texture's (buffers reused)
  std::string drawnText_;
  int drawnSize_ = -1;
  int drawnOutline_ = -1;
  Color drawnColor_, drawnOutlineColor_;
  glm::vec2 meshSize_{0.0f};
  bool hasPicture_ = false;
};

}  // namespace Engine::UI
