/*
 * Reads the item catalogue from JSON and stops with a DataError at the first fault. Load is the
 * full path: Read checks keys, types and ranges, then Validate checks each settings index and
 * attaches the look. Parse takes JSON text through the same Read but attaches no looks. Validate
 * needs the very document the entries were read from, since it finds the line for its message by
 * entry position.
 */
#include "game/rewards/store/StoreData.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/io/DataError.h"
#include "engine/io/Resources.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "game/core/SettingsManager.h"

namespace Kestro::Application::Managers {

namespace {
using Engine::IO::DataDocument;
using Engine::IO::DataError;
using Engine::IO::DataNode;

// Used twice below, to refuse other keys and to demand each of these. A new field has to be added
// here or its key is refused as unknown.
constexpr std::string_view entryKeys[] = {"itemType", "unlockType", "indexInSettings"};

// Judges the value, not the spelling: 3 and 3.0 both give 3, while 2.5 and a quoted "3" are
// refused.
std::int32_t WholeNumber(const DataDocument& doc, const DataNode& node, const std::string& key) {
  if (!node.IsScalar() || node.scalarType != DataNode::ScalarType::Number)
    throw DataError(doc.file, node.line, key, "expected a whole number");
  double value = 0.0;
  try {
    std::size_t used = 0;
    value = std::stod(node.text, &used);
    // stod stops at the first character it can't use, so 12x would pass as 12 without this length
    // check. The throw lands in the catch below, together with stod's own exceptions, and gives
    // the same message.
    if (used != node.text.size()) throw std::invalid_argument(node.text);
  } catch (const std::exception&) {
    throw DataError(doc.file, node.line, key, fmt::format("expected a whole number, found {}", node.text));
  }
  // Compared as double before the cast, because converting an out-of-range double to int32 is
  // undefined. NaN fails the first test, as it never equals itself, and infinity fails a bound.
  if (value != std::floor(value) || value < -2147483648.0 || value > 2147483647.0)
    throw DataError(doc.file, node.line, key, fmt::format("expected a whole number, found {}", node.text));
  return static_cast<std::int32_t>(value);
}

// `at` is the entry's path, such as itemCells[2], and is put before each key in the messages.
ItemCellData ReadEntry(const DataDocument& doc, const DataNode& entry, const std::string& at) {
  if (!entry.IsMap()) throw DataError(doc.file, entry.line, at, "expected an object with itemType, unlockType and indexInSettings");
  // Unknown keys are looked for before missing ones, so a misspelt "itemtype" is reported by its
  // own name and line, not as a missing itemType.
  for (const auto& e : entry.entries) {
    bool known = false;
    for (std::string_view k : entryKeys) known = known || e.key == k;
    if (!known) throw DataError(doc.file, e.line, at + "." + e.key, "unknown key");
  }
  // Once this loop has passed, the results of Find for these keys can be dereferenced without a
  // test.
  for (std::string_view k : entryKeys)
    if (!entry.Find(k)) throw DataError(doc.file, entry.line, at + "." + std::string(k), "missing");

  ItemCellData data;
  const std::string typeKey = at + ".itemType";
  const std::int32_t type = WholeNumber(doc, *entry.Find("itemType"), typeKey);
  // Tested before the cast, so no number outside the two kinds becomes an ItemType. 0 is refused
  // here, whereas unlockType accepts it.
  if (type < 1 || type > 2)
    throw DataError(doc.file, entry.Find("itemType")->line, typeKey,
                    fmt::format("{} is no item type (1 skin, 2 stick)", type));
  data.itemType = static_cast<ItemType>(type);

  const std::string unlockKey = at + ".unlockType";
  const std::int32_t unlock = WholeNumber(doc, *entry.Find("unlockType"), unlockKey);
  if (unlock < 0 || unlock > 2)
    throw DataError(doc.file, entry.Find("unlockType")->line, unlockKey,
                    fmt::format("{} is no unlock type (0 to 2)", unlock));
  data.unlockType = static_cast<UnlockType>(unlock);

  // Only the number's form is checked here, so -1 still passes; the valid range depends on the
  // settings and is tested in Validate.
  data.indexInSettings = WholeNumber(doc, *entry.Find("indexInSettings"), at + ".indexInSettings");
  return data;
}
}  // namespace

StoreData StoreData::Read(const DataDocument& doc) {
  if (!doc.root.IsMap()) throw DataError(doc.file, doc.root.line, "", "expected a JSON object with itemCells");
  for (const auto& e : doc.root.entries)
    if (e.key != "itemCells") throw DataError(doc.file, e.line, e.key, "unknown key");
  const DataNode* cells = doc.root.Find("itemCells");
  if (!cells) throw DataError(doc.file, doc.root.line, "itemCells", "missing");
  if (!cells->IsSequence()) throw DataError(doc.file, cells->line, "itemCells", "expected a list of items");
  StoreData data;
  // Keeps the order of the file, one result per entry. Validate relies on that to match positions.
  for (std::size_t i = 0; i < cells->items.size(); ++i)
    data.itemCells.push_back(ReadEntry(doc, cells->items[i], fmt::format("itemCells[{}]", i)));
  // ItemsManager::Initialize takes the first cell of each kind without a check and depends on this
  // test.
  for (ItemType type : {ItemType::Skin, ItemType::Stick}) {
    bool found = false;
    for (const ItemCellData& cell : data.itemCells) found = found || cell.itemType == type;
    if (!found)
      throw DataError(doc.file, cells->line, "itemCells", fmt::format("needs at least one item of type {}", ItemTypeName(type)));
  }
  return data;
}

StoreData StoreData::Parse(std::string_view json, const std::string& file) {
  return Read(Engine::IO::ParseJson(json, file));
}

StoreData StoreData::Load() {
  // Kept as a local because Validate needs it after Read to name the line of a bad index.
  const DataDocument document = Kestro::Managers::ResourcesContext::Resources().LoadJson(path);
  StoreData data = Read(document);
  data.Validate(SettingsManager::store(), document);
  return data;
}

void StoreData::Validate(const Settings::Store& settings, const DataDocument& doc) {
  const DataNode* cells = doc.root.Find("itemCells");
  const auto count = static_cast<std::int32_t>(settings.itemRepresentations.size());
  for (std::size_t i = 0; i < itemCells.size(); ++i) {
    ItemCellData& cell = itemCells[i];
    // With five looks, 0 to 4 pass, while -1 and 5 are refused.
    if (cell.indexInSettings < 0 || cell.indexInSettings >= count) {
      // Entry i of the document is the source of itemCells[i]. `cells` isn't tested for null
      // because Read has already demanded the list.
      const DataNode& entry = cells->items[i];
      throw DataError(doc.file, entry.Find("indexInSettings")->line, fmt::format("itemCells[{}].indexInSettings", i),
                      fmt::format("{} is outside the store settings' {} item looks", cell.indexInSettings, count));
    }
    // Entries may share an index; they then get the same look.
    cell.representation = settings.itemRepresentations[static_cast<std::size_t>(cell.indexInSettings)];
  }
}

}  // namespace Kestro::Application::Managers
