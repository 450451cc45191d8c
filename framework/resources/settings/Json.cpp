/*
 * Joins the engine's JSON reader and writer to field reflection; the templates in the header end
 * in these untyped calls. Reading goes through ReadKnownFields, whether the document comes from
 * text or from a resource.
 */
#include "framework/resources/settings/Json.h"

#include "engine/io/DataWriter.h"
#include "engine/io/Resources.h"
#include "framework/resources/settings/TextReading.h"

namespace Kestro::Settings {

// `instance` must be the address InstanceOf gives for an object of `type`.
std::string Json::SerializeFields(const Engine::TypeInfo& type, const void* instance) {
  return Engine::IO::ToJson(Engine::IO::WriteFields(type, instance));
}

void Json::DeserializeInto(std::string_view text, const std::string& file, const Engine::TypeInfo& type,
                           void* instance) {
  ReadKnownFields(Engine::IO::ParseJson(text, file), type, instance);
}

void Json::DeserializeFileInto(std::string_view path, const Engine::TypeInfo& type, void* instance) {
  ReadKnownFields(RuntimeResources().LoadJson(path), type, instance);
}

}  // namespace Kestro::Settings
