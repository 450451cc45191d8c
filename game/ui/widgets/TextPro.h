#pragma once
// A framework text that drives the rich-text label on its object (a canvas text with rich text on)
// when there is one: value, colour and fade (the colour's alpha) are read from and written to that
// label. Without one it behaves as the plain framework text.
#include "engine/core/Color.h"
#include "framework/scene/ui/Text.h"

namespace Engine::UI {
class Text;
}

namespace Kestro::Application::Entities {

class TextPro : public Kestro::Entities::Text {
  KESTRO_REFLECTED(TextPro)

 public:
  float GetFade() override;
  void SetFade(float fade) override;
  // Appends to the node's sequence a tween of the label's alpha to `fade`.
  TweenOf& Fade(float time, float fade) override;
  using Text::Fade;

  Engine::Color GetColor() override;
  void SetColor(const Engine::Color& color) override;
  using Text::SetColor;
  // Appends a tween from the current colour to `color`.
  TweenOf& Color(float time, const Engine::Color& color) override;
  using Text::Color;

  void SetValue(const std::string& value) override;
  std::string GetValue() const override;
  float GetPreferredWidth() const;

 private:
  // The rich-text label, or nullptr (then the plain behaviour applies).
  Engine::UI::Text* Renderer() const;
};

}  // namespace Kestro::Application::Entities
