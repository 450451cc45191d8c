/*
 * Makes one label follow another as its shadow, once per late update. Colour comes first, because
 * a hidden source still has to blank the shadow; text and placement are copied only while the
 * source is shown.
 */
#include "game/ui/widgets/TextShadow.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(TextShadow, "Kestro.Application.Entities.TextShadow", Engine::Behaviour)
void TextShadow::Reflect(Engine::TypeBuilder<TextShadow>& t) {
  t.field("source", &TextShadow::source).field("offset", &TextShadow::offset).field("alpha", &TextShadow::alpha);
}

void TextShadow::LateUpdate() {
  auto* label = GetComponent<Engine::UI::Text>();
  if (!label || !source) return;
  Engine::Color color = label->color();
  const bool shown = source->object().activeInHierarchy();
  // The shadow keeps its own red, green and blue. A source at alpha 0.5 with the default factor
  // 0.55 gives 0.275.
  color.a = shown ? source->color().a * alpha : 0.0f;
  label->SetColor(color);
  if (!shown) return;
  if (label->text != source->text) label->text = source->text;
  auto* from = dynamic_cast<Engine::UI::RectTransform*>(&source->object().transform());
  auto* to = dynamic_cast<Engine::UI::RectTransform*>(&object().transform());
  if (!from || !to) return;
  // These are local values, so the shadow lines up only if both objects have matching parents.
  // With the default offset, a source at (20, 100) puts the shadow at (20, 92).
  to->SetAnchors(from->anchorMin(), from->anchorMax());
  to->SetPivot(from->pivot());
  to->SetSizeDelta(from->sizeDelta());
  to->SetAnchoredPosition(from->anchoredPosition() + offset);
  to->SetLocalRotation(from->localRotation());
  to->SetLocalScale(from->localScale());
}

}  // namespace Kestro::Application::Entities
