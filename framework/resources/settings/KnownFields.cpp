/*
 * Prunes a parsed document against reflected types by mutual recursion: KnownFieldsOnly filters
 * the keys of a map, and Pruned descends into records and lists to call it again. Both work on
 * copies and leave the input as it was.
 */
#include "framework/resources/settings/KnownFields.h"

namespace Kestro::Settings {

using Engine::IO::DataNode;

namespace {

DataNode Pruned(const DataNode& node, const Engine::ValueType& type) {
  if (type.kind == Engine::ValueKind::Record && type.type && node.IsMap()) return KnownFieldsOnly(node, *type.type);
  if (type.kind == Engine::ValueKind::List && type.element && node.IsSequence()) {
    DataNode out = node;
    for (DataNode& item : out.items) item = Pruned(item, *type.element);
    return out;
  }
  // Scalars and values of the wrong kind pass unchanged, so the strict reader can still report
  // them.
  return node;
}

}  // namespace

DataNode KnownFieldsOnly(const DataNode& map, const Engine::TypeInfo& type) {
  if (!map.IsMap()) return map;
  DataNode out = map;
  out.entries.clear();
  for (const auto& entry : map.entries) {
    const Engine::FieldInfo* field = type.FindField(entry.key);
    if (!field) continue;
    // The source line travels with the entry, so later error messages can point to it.
    Engine::IO::DataMapEntry kept{entry.key, entry.line, Pruned(entry.value, *field->valueType)};
    out.entries.push_back(std::move(kept));
  }
  return out;
}

int CountKnownFields(const DataNode& map, const Engine::TypeInfo& type) {
  int count = 0;
  if (map.IsMap())
    for (const auto& entry : map.entries)
      if (type.FindField(entry.key)) ++count;
  return count;
}

}  // namespace Kestro::Settings
