#pragma once
// A node that sets the text of its label from a template with numbered placeholders:
//   text.SetText("Level {0} of {1}"); text.SetData({3, 7});   // "Level 3 of 7"
// The template is kept, so SetData can be called again with new values.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "framework/scene/Node.h"

namespace Kestro::Entities {

class Text : public Node {
  KESTRO_REFLECTED(Text)

 public:
  std::string parameter;  // the template text

  // The label's text (the canvas text label on this object), "" without one.
  virtual void SetValue(const std::string& value);
  virtual std::string GetValue() const;
  // Keeps the template and shows it as it stands.
  virtual void SetText(const std::string& text);
  virtual std::string GetText() const { return GetValue(); }
  // Shows the template with "{i}" replaced by element i.
  virtual void SetData(std::span<const std::int32_t> parameters);
  virtual void SetData(std::span<const std::string> parameters);
  void SetData(std::initializer_list<std::int32_t> parameters) {
    SetData(std::span<const std::int32_t>(parameters.begin(), parameters.size()));
  }
  void SetData(const std::vector<std::string>& parameters) { SetData(std::span<const std::string>(parameters)); }
};

}  // namespace Kestro::Entities
