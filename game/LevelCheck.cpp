/*
 * Boots the game on an asset folder, measures each level from its data alone, then lays each
 * distinct block in every location that can be shown and turns what fails into lines of text.
 * RunLevelCheck drives the frames until the menu is up, calls CheckLevels and hands its report to
 * WriteLevelCheckReport. CheckLevels reads the managers' global state, so it needs a booted game.
 * ComposeBlock needs its location to be shown already, because mesh names are looked up in that
 * one. Faults in the data are collected and not thrown, so one run can list many of them.
 */
#include "game/LevelCheck.h"

#include <exception>
#include <set>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "framework/core/Director.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/Boot.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/SettingsManager.h"
#include "game/flow/StatesManager.h"
#include "game/generation/DataManager.h"
#include "game/generation/data/GenerationLibrary.h"
#include "game/generation/elements/DynamicGenerationElement.h"
#include "game/generation/collectables/RingManager.h"
#include "game/generation/world/LocationsManager.h"

namespace Kestro::Application {

namespace {
using Generation::BlockData;
using Generation::GenerationLibrary;

// A block the library cannot describe gets a fixed text, so an error line can still be made for
// it.
std::string BlockName(const BlockData* block) {
  const GenerationLibrary::NamedBlock* named = GenerationLibrary::Current().Describe(block);
  return named ? named->file : std::string("(a block outside the library)");
}

// Keeps what follows the last dot: "A.B.Ring" gives "Ring", and a name without a dot comes back
// whole.
std::string ShortName(const std::string& fullName) {
  const auto dot = fullName.rfind('.');
  return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

// Composes one block in the shown location; every fault becomes one line naming the block.
void ComposeBlock(const BlockData& block, std::int32_t location, std::vector<std::string>& errors) {
  const std::string where = fmt::format("{} (location {})", BlockName(&block), location);
  for (std::size_t i = 0; i < block.staticGenerationElementsData.size(); ++i) {
    const std::string& mesh = block.staticGenerationElementsData[i].meshName;
    // An empty mesh name passes; a name that is set must resolve in the location now shown.
    if (!mesh.empty() && !Managers::LocationsManager::GetMeshByName(mesh))
      errors.push_back(fmt::format("{}: staticGenerationElementsData[{}].meshName: no mesh \"{}\" in this location",
                                   where, i, mesh));
  }
  for (std::size_t i = 0; i < block.dynamicGenerationElementData.size(); ++i) {
    const auto& entry = block.dynamicGenerationElementData[i];
    const std::string key = fmt::format("dynamicGenerationElementData[{}]", i);
    // An entry can fail at three points, each with its own line: the class is unknown, no template
    // makes it, or the made element throws on its data. The first two leave no element to destroy,
    // so they go straight on to the next entry.
    const Engine::TypeInfo* type = Engine::TypeRegistry::Global().Find(entry.obstacleTypeString);
    if (!type) {
      errors.push_back(fmt::format("{}: {}.obstacleTypeString: no class \"{}\"", where, key, entry.obstacleTypeString));
      continue;
    }
    Generation::DynamicGenerationElement* element = nullptr;
    try {
      element = &static_cast<Generation::DynamicGenerationElement&>(Kestro::Managers::PoolsManager::CreateElement(*type));
    } catch (const std::exception&) {
      errors.push_back(fmt::format("{}: {}.obstacleTypeString: no template makes a \"{}\"", where, key, type->fullName));
      continue;
    }
    try {
      element->SetBlockInfo(block, static_cast<int>(i));
      for (std::size_t c = 0; c < entry.cyclersData.size(); ++c)
        if (element->CountMatchingCyclers(entry.cyclersData[c]) == 0)
          errors.push_back(fmt::format("{}: {}.cyclersData[{}]: the element has no {} on an object named \"{}\"", where,
                                       key, c, entry.cyclersData[c].cyclerTypeString, entry.cyclersData[c].name));
    } catch (const std::exception& e) {
      errors.push_back(fmt::format("{}: {}: {}", where, key, e.what()));
    }
    // Reached after a caught error as well as after success, because the catch above stays inside
    // the loop; an element that was made is given up before the next one is made.
    element->Destroy();
  }
}
}  // namespace

LevelCheckReport CheckLevels() {
  LevelCheckReport report;
  const auto& levels = Managers::DataManager::GetLevelsData();
  const float indent = Managers::SettingsManager::application().blocksIndent;
  // Per level: its numbers, whatever the location.
  for (std::size_t p = 0; p < levels.size(); ++p) {
    const Generation::LevelData& level = *levels[p];
    LevelReport r;
    r.name = fmt::format("{} (position {})", Managers::DataManager::GetLevelPath(&level), p);
    r.blockCount = static_cast<int>(level.GetData().size());
    // Indents lie between blocks, so n blocks have n - 1 of them, and the first level has none.
    // With 5 blocks and an indent of 2 there are 4, which add 8 to the length.
    const int indents = p == 0 || indent <= 0.0f || r.blockCount < 2 ? 0 : r.blockCount - 1;
    r.length = level.GetDistance() + indent * static_cast<float>(indents);
    if (indents > 0) r.elementCounts["EmptyBlock"] = indents;
    for (std::size_t i = 0; i < level.GetData().size(); ++i) {
      const BlockData* block = level.GetData()[i];
      // The map makes the entry at 0 before adding, so a level with at least one block lists this
      // class even when it has no static elements.
      r.elementCounts["StaticGenerationElement"] += static_cast<int>(block->staticGenerationElementsData.size());
      int rings = 0;
      for (const auto& entry : block->dynamicGenerationElementData) {
        r.elementCounts[ShortName(entry.obstacleTypeString)] += 1;
        rings += ShortName(entry.obstacleTypeString) == "Ring" ? 1 : 0;
      }
      // Outside the tutorial level rings come only on some blocks; elsewhere the player would
      // never see the ones the data asks for.
      if (p > 0 && rings > 0 && !Managers::RingManager::IsRingSpawnAllowedInOrdinaryLevel(static_cast<std::int32_t>(i)))
        report.errors.push_back(fmt::format(
            "{}: data[{}] ({}): its {} ring(s) are never laid: rings come only on blocks above {} whose index is "
            "a multiple of {}",
            r.name, i, BlockName(block), rings, Managers::RingManager::ringStartSpawnOffset(),
            Managers::RingManager::blocksNumberWhereRingSpawned()));
    }
    // Tests the distance without the indents, so indents alone cannot hide a level that has no
    // distance of its own.
    if (level.GetDistance() <= 0.0f) report.errors.push_back(fmt::format("{}: the level's length is 0", r.name));
    report.levels.push_back(std::move(r));
  }
  // Every block any level or location lays, composed in every location.
  std::vector<const BlockData*> blocks;
  // The set only tells whether a block was met before. The vector keeps the order of first
  // meeting, so errors follow the levels and not the addresses, and a block shared by three levels
  // is composed once per location.
  std::set<const BlockData*> seen;
  auto add = [&](const BlockData* b) {
    if (b && seen.insert(b).second) blocks.push_back(b);
  };
  for (const Generation::LevelData* level : levels) {
    for (const BlockData* b : level->GetData()) add(b);
    add(level->GetTribune());
  }
  for (const Generation::Location* location : Managers::LocationsManager::GetLocations())
    for (const BlockData* b : location->decorations) add(b);
  // Taken before the loop, which shows one location after another, so that it can be put back at
  // the end.
  const Generation::Location* shown = Managers::LocationsManager::GetCurrentLocation();
  for (const Generation::Location* location : Managers::LocationsManager::GetLocations()) {
    // A location that cannot be shown costs one error line and its blocks are passed over, since
    // composing depends on the shown location.
    try {
      Managers::LocationsManager::ShowLocation(location->locationIndex);
    } catch (const std::exception& e) {
      report.errors.push_back(fmt::format("location {}: {}", location->locationIndex, e.what()));
      continue;
    }
    for (const BlockData* b : blocks) ComposeBlock(*b, location->locationIndex, report.errors);
  }
  if (shown) Managers::LocationsManager::ShowLocation(shown->locationIndex);
  return report;
}

void WriteLevelCheckReport(const LevelCheckReport& report, std::ostream& out) {
  for (const LevelReport& r : report.levels) {
    out << fmt::format("{}: length {:g}, {} blocks;", r.name, r.length, r.blockCount);
    // The map is ordered by key, so the classes print in the same order on every run.
    for (const auto& [cls, count] : r.elementCounts) out << fmt::format(" {} {}", cls, count);
    out << "\n";
  }
  for (const std::string& e : report.errors) out << "error: " << e << "\n";
  out << (report.ok() ? fmt::format("{} levels checked, no errors\n", report.levels.size())
                      : fmt::format("{} levels checked, {} error(s)\n", report.levels.size(), report.errors.size()));
}

int RunLevelCheck(const std::filesystem::path& assets, std::ostream& out) {
  try {
    Runtime runtime;
    BootOptions options;
    options.assets = assets;
    Boot(runtime, options);
    // Ends as soon as the menu is up, and after 2000 frames at the latest, so a boot that never
    // gets there still returns.
    for (int i = 0; i < 2000 && Managers::StatesManager::currentState() != Managers::StatesManager::State::Menu; ++i)
      runtime.world().Frame();
    // The loop can end either way, so the state is tested again before the check, which needs the
    // booted game.
    if (Managers::StatesManager::currentState() != Managers::StatesManager::State::Menu) {
      const std::string& why = runtime.director().bootError;
      out << "error: the game did not finish booting" << (why.empty() ? "" : ": " + why) << "\n";
      return 1;
    }
    const LevelCheckReport report = CheckLevels();
    WriteLevelCheckReport(report, out);
    return report.ok() ? 0 : 1;
  } catch (const std::exception& e) {
    out << "error: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace Kestro::Application
