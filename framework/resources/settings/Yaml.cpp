/*
 * Writes reflected objects as YAML and fills them from it; text and resource files differ only in
 * how the document is obtained before ReadKnownFields takes over.
 */
#include "framework/resources/settings/Yaml.h"

#include "engine/io/DataWriter.h"
#include "engine/io/Resources.h"
#include "framework/resources/settings/TextReading.h"

namespace Kestro::Settings {

std::string Yaml::SerializeFields(const Engine::IO::WriteContext& serializer, const Engine::TypeInfo& type,
                                  const void* instance) {
  return Engine::IO::ToYaml(Engine::IO::WriteFields(type, instance, serializer));
}

// The file argument is passed along as the label for the text; nothing is opened here.
void Yaml::DeserializeInto(std::string_view text, const std::string& file, const Engine::TypeInfo& type,
                           void* instance) {
  ReadKnownFields(Engine::IO::ParseYaml(text, file), type, instance);
}

void Yaml::DeserializeFileInto(std::string_view path, const Engine::TypeInfo& type, void* instance) {
  ReadKnownFields(RuntimeResources().LoadYaml(path), type, instance);
}

}  // namespace Kestro::Settings
