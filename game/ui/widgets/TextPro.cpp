/*
 * Routes value, colour and fade to the rich-text label on the object, or to the framework text
 * when there is none. The choice is made anew on each call through Renderer, so a label added
 * later, or one whose rich text is switched, is picked up by the next call.
 */
#include "game/ui/widgets/TextPro.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(TextPro, "Kestro.Application.Entities.TextPro", Kestro::Entities::Text)

void TextPro::Reflect(Engine::TypeBuilder<TextPro>& t) { t.method("SetValue", &TextPro::SetValue); }

// A label with rich text off counts as no label, and the callers then take the base class path.
Engine::UI::Text* TextPro::Renderer() const {
  auto* label = object().GetComponent<Engine::UI::Text>();
  return label && label->supportRichText ? label : nullptr;
}

float TextPro::GetFade() {
  if (auto* r = Renderer()) return r->color().a;
  return Text::GetFade();
}

void TextPro::SetFade(float fade) {
  auto* r = Renderer();
  if (!r) return Text::SetFade(fade);
  // Only the alpha is replaced; red, green and blue stay as they are.
  Engine::Color c = r->color();
  c.a = fade;
  r->SetColor(c);
}

TextPro::TweenOf& TextPro::Fade(float time, float fade) {
  auto* r = Renderer();
  if (!r) return Text::Fade(time, fade);
  // The getter and setter work on the label's whole colour, while the tween is given just the
  // alpha to reach.
  return Add(Tweens().Fade(Engine::Tweening::TweenTarget(static_cast<Engine::Component*>(r)),
                           [r] { return r->color(); }, [r](const Engine::Color& c) { r->SetColor(c); }, fade, time));
}

Engine::Color TextPro::GetColor() {
  if (auto* r = Renderer()) return r->color();
  return Text::GetColor();
}

void TextPro::SetColor(const Engine::Color& color) {
  if (auto* r = Renderer()) return r->SetColor(color);
  Text::SetColor(color);
}

TextPro::TweenOf& TextPro::Color(float time, const Engine::Color& color) {
  auto* r = Renderer();
  if (!r) return Text::Color(time, color);
  // The target's alpha is part of the colour, so this tween changes the fade as well.
  return Add(Tweens().To(Engine::Tweening::TweenTarget(static_cast<Engine::Component*>(r)),
                         [r] { return r->color(); }, [r](const Engine::Color& c) { r->SetColor(c); }, color, time));
}

void TextPro::SetValue(const std::string& value) {
  // The framework text keeps the value too (it writes the same label).
  Text::SetValue(value);
  if (auto* r = Renderer()) r->text = value;
}

std::string TextPro::GetValue() const {
  if (auto* r = Renderer()) return r->text;
  return Text::GetValue();
}

// Renderer is bypassed here: a label without rich text is measured too.
float TextPro::GetPreferredWidth() const {
  auto* label = object().GetComponent<Engine::UI::Text>();
  return label ? label->preferredWidth() : 0.0f;
}

}  // namespace Kestro::Application::Entities
