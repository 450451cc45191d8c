/*
 * Converts between a data file, a table of layer names indexed by number, and a World. Read checks
 * the whole document before it returns a table, and only ApplyTo changes a World, so a bad file
 * leaves the World as it was.
 */
#include "engine/io/LayerTable.h"

#include <charconv>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/DataError.h"
#include "engine/io/DataLimits.h"
#include "engine/io/DataNode.h"
#include "engine/io/Resources.h"

namespace Engine::IO {

LayerTable LayerTable::Read(const DataDocument& doc) {
  LayerTable table;
  // An empty file would leave every layer unnamed, and the error would surface in some template.
  if (doc.root.IsNull()) throw DataError(doc.file, doc.root.line, "", "the layer table is empty (expected a map of layer index: name)");
  if (!doc.root.IsMap()) throw DataError(doc.file, doc.root.line, "", "expected a map of layer index: name");
  for (const auto& e : doc.root.entries) {
    int index = -1;
    const auto r = std::from_chars(e.key.data(), e.key.data() + e.key.size(), index);
    // Requiring the parse to end at the key's last character rejects "3a", which from_chars alone
    // would accept as 3. An empty key fails with an error code.
    if (r.ec != std::errc() || r.ptr != e.key.data() + e.key.size() || index < 0 || index >= kCount)
      throw DataError(doc.file, e.line, e.key, "a layer index must be a whole number from 0 to 31");
    if (!e.value.IsScalar()) throw DataError(doc.file, e.line, e.key, "expected a layer name");
    // Names must be unique because Find maps a name back to one index. Empty text passes, since
    // Find answers -1 for it.
    if (const int other = table.Find(e.value.text); other >= 0)
      throw DataError(doc.file, e.line, e.key, fmt::format("layer name {} is already used by layer {}", QuoteText(e.value.text), other));
    table.names_[static_cast<std::size_t>(index)] = e.value.text;
  }
  return table;
}

LayerTable LayerTable::Load(const Resources& resources, std::string_view path) { return Read(resources.LoadData(path)); }

LayerTable LayerTable::FromWorld(const World& world) {
  LayerTable table;
  for (int i = 0; i < kCount; ++i) table.names_[static_cast<std::size_t>(i)] = world.LayerToName(i);
  return table;
}

const std::string& LayerTable::Name(int layer) const {
  if (layer < 0 || layer >= kCount) throw std::out_of_range("A layer must lie between 0 and 31");
  return names_[static_cast<std::size_t>(layer)];
}

// An empty name never matches, or it would find the first unnamed layer. If Set gave two layers
// the same name, the lower index wins.
int LayerTable::Find(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

void LayerTable::Set(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) throw std::out_of_range("A layer must lie between 0 and 31");
  names_[static_cast<std::size_t>(layer)] = std::move(name);
}

// Passes on the empty names too, so layers unnamed here do not keep an older name in the World.
void LayerTable::ApplyTo(World& world) const {
  for (int i = 0; i < kCount; ++i) world.SetLayerName(i, names_[static_cast<std::size_t>(i)]);
}

}  // namespace Engine::IO
