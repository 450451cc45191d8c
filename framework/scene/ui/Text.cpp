/*
 * Keeps the template apart from what the label shows: SetText stores and displays it, while
 * SetData fills a copy and passes only the result to SetValue, so the placeholders survive for the
 * next call.
 */
#include "framework/scene/ui/Text.h"

#include "engine/ui/Text.h"
#include "framework/scene/ui/TextTemplate.h"

namespace Kestro::Entities {

KESTRO_TYPE(Text, "Kestro.Entities.Text", Node)
void Text::Reflect(Engine::TypeBuilder<Text>& t) {
  t.field("parameter", &Text::parameter)
      .method("SetText", static_cast<void (Text::*)(const std::string&)>(&Text::SetText))
      .method("SetValue", &Text::SetValue);
}

void Text::SetValue(const std::string& value) {
  if (auto* label = GetComponent<Engine::UI::Text>()) label->SetText(value);
}

std::string Text::GetValue() const {
  if (const auto* label = GetComponent<Engine::UI::Text>()) return label->text;
  return {};
}

// Without a label nothing is shown, but the template is still stored for a later SetData.
void Text::SetText(const std::string& text) {
  parameter = text;
  SetValue(parameter);
}

void Text::SetData(std::span<const std::int32_t> parameters) { SetValue(FillTemplate(parameter, parameters)); }

void Text::SetData(std::span<const std::string> parameters) { SetValue(FillTemplate(parameter, parameters)); }

}  // namespace Kestro::Entities
