#pragma once
// Shared by Yaml, Json and the SettingsManager: a parsed document read leniently into an object.
#include "engine/core/Reflection.h"
#include "engine/io/DataNode.h"

namespace Engine::IO {
class Resources;
}

namespace Kestro::Settings {

// Unknown keys dropped, then the engine reader (which checks everything before writing).
void ReadKnownFields(Engine::IO::DataDocument doc, const Engine::TypeInfo& type, void* instance);

// The assets of the running runtime (the SettingsManager's resources).
const Engine::IO::Resources& RuntimeResources();

}  // namespace Kestro::Settings
