#include "framework/resources/settings/BaseSettings.h"

#include "engine/io/DataError.h"
#include "engine/io/DataNode.h"
#include "engine/io/DataReader.h"
#include "framework/resources/settings/KnownFields.h"

namespace Kestro::Settings {

KESTRO_TYPE(BaseSettings, "Kestro.Settings.BaseSettings", void)
void BaseSettings::Reflect(Engine::TypeBuilder<BaseSettings>&) {}

void BaseSettings::CheckFields(const Engine::IO::DataNode&, const std::string&) const {}

int BaseSettings::FromJsonOverwrite(std::string_view text) {
  const std::string file = "JSON overwrite of " + GetType().fullName;
  Engine::IO::DataDocument doc = Engine::IO::ParseJson(text, file);
  if (!doc.root.IsMap()) throw Engine::IO::DataError(file, doc.root.line, "", "expected a JSON object of fields");
  const int named = CountKnownFields(doc.root, GetType());
  doc.root = KnownFieldsOnly(doc.root, GetType());
  CheckFields(doc.root, file);           // a value out of range refuses the whole document
  Engine::IO::ReadDocument(doc, *this);  // checks everything first: a bad value changes nothing
  return named;
}

}  // namespace Kestro::Settings
