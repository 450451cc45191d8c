#include "game/generation/data/BlockCheck.h"

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/io/DataError.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/generation/cyclers/Cycler.h"
#include "game/generation/elements/DynamicGenerationElement.h"

namespace Kestro::Application::Generation {

namespace {
// The line of `key` inside item `index` of the list `listKey`, else the list's, else 0.
int LineOf(const Engine::IO::DataNode& root, const char* listKey, std::size_t index, const char* key) {
  const Engine::IO::DataNode* list = root.Find(listKey);
  // A missing list, a node that is not a list or an index past its end falls back to the root's
  // line, so looking up a line for a message cannot itself fail.
  if (!list || !list->IsSequence() || index >= list->items.size()) return root.line;
  const Engine::IO::DataNode& item = list->items[index];
  if (const Engine::IO::DataNode* value = item.IsMap() ? item.Find(key) : nullptr) return value->line;
  return item.line;
}

// Gives the nearest line that exists: that of the cycler's cyclerTypeString, else the cycler
// item's, else the dynamic entry's, else the root's. For entry 2 without a cyclersData list, the
// result is the line where entry 2 stands.
int CyclerLine(const Engine::IO::DataNode& root, std::size_t entry, std::size_t cycler) {
  const Engine::IO::DataNode* list = root.Find("dynamicGenerationElementData");
  if (!list || !list->IsSequence() || entry >= list->items.size()) return root.line;
  const Engine::IO::DataNode* cyclers = list->items[entry].IsMap() ? list->items[entry].Find("cyclersData") : nullptr;
  if (!cyclers || !cyclers->IsSequence() || cycler >= cyclers->items.size()) return list->items[entry].line;
  const Engine::IO::DataNode& item = cyclers->items[cycler];
  if (const Engine::IO::DataNode* t = item.IsMap() ? item.Find("cyclerTypeString") : nullptr) return t->line;
  return item.line;
}
}  // namespace

// The length test is written as a negation so that NaN is refused along with zero and negative
// lengths: NaN > 0 is false, so the negated test is true and throws.
void CheckBlockClasses(const BlockData& block, const Engine::IO::DataDocument& doc) {
  // A block that does not move the origin on would be laid again and again in one frame.
  if (!(block.settings.length > 0.0f))
    throw Engine::IO::DataError(doc.file, doc.root.Find("settings") ? doc.root.Find("settings")->line : doc.root.line,
                                "settings.length", "a block's length must be above 0");
  const Engine::TypeRegistry& registry = Engine::TypeRegistry::Global();
  const Engine::TypeInfo& elementBase = Engine::TypeOf<DynamicGenerationElement>();
  const Engine::TypeInfo& cyclerBase = Engine::TypeOf<Cycler>();
  for (std::size_t i = 0; i < block.dynamicGenerationElementData.size(); ++i) {
    const DynamicGenerationElementData& entry = block.dynamicGenerationElementData[i];
    // The index in the key counts from 0, so the second entry is reported as
    // dynamicGenerationElementData[1].
    const std::string key = fmt::format("dynamicGenerationElementData[{}].obstacleTypeString", i);
    const Engine::TypeInfo* type = registry.Find(entry.obstacleTypeString);
    if (!type)
      throw Engine::IO::DataError(doc.file, LineOf(doc.root, "dynamicGenerationElementData", i, "obstacleTypeString"), key,
                                  fmt::format("no class named \"{}\" (write the full class name)", entry.obstacleTypeString));
    // Being derived from the element base is not enough: a type without a create function, as an
    // abstract class would be, cannot be instantiated. The type is known to be non-null here, so
    // the message can use its registered name.
    if (!type->IsA(elementBase) || !type->create)
      throw Engine::IO::DataError(doc.file, LineOf(doc.root, "dynamicGenerationElementData", i, "obstacleTypeString"), key,
                                  fmt::format("\"{}\" is not a kind of track element that can be laid", type->fullName));
    for (std::size_t c = 0; c < entry.cyclersData.size(); ++c) {
      const CyclerData& cycler = entry.cyclersData[c];
      const Engine::TypeInfo* cyclerType = registry.Find(cycler.cyclerTypeString);
      // One message covers an unknown name, a class that is no cycler and a cycler that cannot be
      // created, so it prints the string from the data and not a type's name, which may not exist.
      if (!cyclerType || !cyclerType->IsA(cyclerBase) || !cyclerType->create)
        throw Engine::IO::DataError(
            doc.file, CyclerLine(doc.root, i, c), fmt::format("dynamicGenerationElementData[{}].cyclersData[{}].cyclerTypeString", i, c),
            fmt::format("\"{}\" is not a kind of cycler (one of Kestro.Application.Generation.PositionCycler, "
                        "RotationCycler, ScaleCycler)",
                        cycler.cyclerTypeString));
    }
  }
}

// Call this after CheckBlockClasses has passed the block: the static_cast below relies on each
// named class deriving from DynamicGenerationElement. The pools must exist too, or GetPool finds
// nothing for the class.
void CheckBlockElements(const BlockData& block, const std::string& file) {
  for (std::size_t i = 0; i < block.dynamicGenerationElementData.size(); ++i) {
    const DynamicGenerationElementData& entry = block.dynamicGenerationElementData[i];
    const std::string key = fmt::format("dynamicGenerationElementData[{}]", i);
    const Engine::TypeInfo* type = Engine::TypeRegistry::Global().Find(entry.obstacleTypeString);
    if (!type) continue;  // refused by CheckBlockClasses
    Kestro::Managers::Pool* pool = nullptr;
    // Turns the pool lookup's out_of_range into a data error, so that the message names the
    // block's file and the entry's key.
    try {
      pool = &Kestro::Managers::PoolsManager::GetPool(*type);
    } catch (const std::out_of_range&) {
      throw Engine::IO::DataError(file, 0, key + ".obstacleTypeString",
                                  fmt::format("no template makes a \"{}\"", type->fullName));
    }
    // Leaving early here also avoids creating a pool element that nothing would be compared with.
    if (entry.cyclersData.empty()) continue;
    // A sleeping element of the pool shows the template's cyclers without waking it.
    auto& element = static_cast<DynamicGenerationElement&>(pool->GetElements().empty() ? pool->CreateElement()
                                                                                       : *pool->GetElements().front());
    for (std::size_t c = 0; c < entry.cyclersData.size(); ++c) {
      const CyclerData& data = entry.cyclersData[c];
      const std::string cyclerKey = fmt::format("{}.cyclersData[{}]", key, c);
      // The search goes on after a match, because SetCyclersInfo hands the entry to every cycler
      // that matches. With 3 points in the data and two matching cyclers of 3 and 4 points, the
      // first sets `found` and the second still throws.
      bool found = false;
      for (Cycler* cycler : element.GetCyclers()) {
        // This is the same test as Matches in DynamicGenerationElement.cpp. The two must change
        // together, or this check would accept entries that never reach a cycler when the block is
        // laid.
        if (cycler->GetType().fullName != data.cyclerTypeString || Cycler::ObjectName(cycler->object().name()) != data.name)
          continue;
        found = true;
        if (cycler->points.size() != data.points.size())
          throw Engine::IO::DataError(file, 0, cyclerKey + ".points",
                                      fmt::format("{} points, but the cycler \"{}\" of {} has {}; the counts must match",
                                                  data.points.size(), data.name, type->fullName, cycler->points.size()));
      }
      // SetCyclersInfo passes over an entry that matches nothing without an error, so a misspelt
      // name has to be caught here.
      if (!found)
        throw Engine::IO::DataError(file, 0, cyclerKey + ".name",
                                    fmt::format("{} has no {} on an object named \"{}\"", type->fullName,
                                                data.cyclerTypeString, data.name));
    }
  }
}

}  // namespace Kestro::Application::Generation
