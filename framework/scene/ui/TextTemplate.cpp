/*
 * Builds the text by replacing placeholders in a copy of the template, index by index; the integer
 * overload converts its values to decimal strings and hands them to the string overload.
 */
#include "framework/scene/ui/TextTemplate.h"

#include <vector>

namespace Kestro::Entities {

namespace {
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  // The search resumes behind the inserted text; a value "{0}" put in for "{0}" would otherwise be
  // found again without end.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}
}  // namespace

std::string FillTemplate(std::string_view text, std::span<const std::string> values) {
  std::string result(text);
  // One placeholder after another, as a value may itself hold a later placeholder's text.
  for (std::size_t i = 0; i < values.size(); ++i) ReplaceAll(result, "{" + std::to_string(i) + "}", values[i]);
  return result;
}

std::string FillTemplate(std::string_view text, std::span<const std::int32_t> values) {
  std::vector<std::string> strings;
  strings.reserve(values.size());
  for (std::int32_t v : values) strings.push_back(std::to_string(v));
  return FillTemplate(text, std::span<const std::string>(strings));
}

}  // namespace Kestro::Entities
