/*
 * Fills objects from parsed documents while tolerating extra keys, and gives the text readers
 * access to the runtime's resources.
 */
#include "framework/resources/settings/TextReading.h"

#include "engine/io/DataReader.h"
#include "framework/resources/settings/KnownFields.h"
#include "framework/resources/settings/SettingsManager.h"

namespace Kestro::Settings {

void ReadKnownFields(Engine::IO::DataDocument doc, const Engine::TypeInfo& type, void* instance) {
  // The document was passed by value, so replacing its root leaves the caller's intact.
  doc.root = KnownFieldsOnly(doc.root, type);
  Engine::IO::ReadDocument(doc, type, instance);
}

const Engine::IO::Resources& RuntimeResources() { return Managers::SettingsManager::GetResources(); }

}  // namespace Kestro::Settings
