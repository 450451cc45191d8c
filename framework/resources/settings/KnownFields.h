#pragma once
// Settings text is read leniently: keys that match no field are dropped (at any depth) before the
// engine reader, which is strict, sees the document. Everything else (wrong value kinds, bad
// numbers) still fails with the reader's file/line/key message.
#include "engine/core/Reflection.h"
#include "engine/io/DataNode.h"

namespace Kestro::Settings {

// The map with only the entries `type` has fields for, nested records and lists of them pruned too.
Engine::IO::DataNode KnownFieldsOnly(const Engine::IO::DataNode& map, const Engine::TypeInfo& type);

// The number of top-level keys of `map` that name a field of `type`.
int CountKnownFields(const Engine::IO::DataNode& map, const Engine::TypeInfo& type);

}  // namespace Kestro::Settings
