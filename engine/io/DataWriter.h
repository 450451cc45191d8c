#pragma once
// Writes an object's reflected fields as YAML or JSON in the form the reader takes back, so data
// round-trips. Rotations are written as {x, y, z, w} (exact), colours as [r, g, b, a]. Assets are
// written by the name a WriteContext namer gives; object and component references are written as
// null (only a template knows their paths).
#include <string>

#include "engine/core/Reflection.h"
#include "engine/io/DataNode.h"
#include "engine/io/ReadContext.h"

namespace Engine::IO {

// `instance` follows the field convention (the Reflected* for reflected types).
DataNode WriteFields(const TypeInfo& type, const void* instance, const WriteContext& context = {});
DataNode WriteValue(const ValueType& type, const void* value, const WriteContext& context = {});

std::string ToYaml(const DataNode& node);
std::string ToJson(const DataNode& node, int indent = 2);

std::string WriteYaml(const Reflected& object, const WriteContext& context = {});
std::string WriteJson(const Reflected& object, const WriteContext& context = {});

}  // namespace Engine::IO
