/*
 * Loads the data through Resources and walks the parsed nodes, stopping at the first problem. The
 * settings check proves that the required keys exist, then hands the whole document to CheckTuning
 * for the ranges. The template check resolves component keys through the type registry and
 * inspects those that name Player or a type derived from it. The two functions share no state, so
 * neither depends on the other having run.
 */
#include "game/runners/RunnerDataCheck.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/Reflection.h"
#include "engine/io/DataError.h"
#include "engine/io/DataNode.h"
#include "engine/io/Resources.h"
#include "game/core/TuningRules.h"
#include "game/runners/Player.h"

namespace Kestro::Application::Checks {

namespace {

constexpr const char* settingsPath = "Settings/settings.application";
constexpr const char* templatesFolder = "Templates";

// The values a runner cannot do without; their ranges are the tuning rules' (TuningRules).
const char* const kRunnerKeys[] = {"characterSpeedZMax",        "characterForwardAcceleration",
                                   "characterStickChargeTimeMax", "characterGravity",
                                   "characterMaxSpeedModification", "characterMinSlopeToSlide",
                                   "characterGapDepthToDie",      "characterRespawnBackwardOffset"};

const char* kRunnerReferences[] = {"animator", "rigidbody", "renderer", "collider", "stickSpawner"};

}  // namespace

void CheckRunnerSettings(const Engine::IO::Resources& resources) {
  const Engine::IO::DataDocument doc = resources.LoadData(settingsPath);
  // A missing key has no line of its own, so the error carries the root's line.
  for (const char* key : kRunnerKeys)
    if (!doc.root.Find(key)) throw Engine::IO::DataError(doc.file, doc.root.line, key, "missing; the runner needs it");
  CheckTuning(doc.root, doc.file);
}

void CheckRunnerTemplates(const Engine::IO::Resources& resources) {
  const Engine::TypeInfo& player = Engine::TypeOf<Entities::Player>();
  for (const Engine::IO::ResourceEntry& entry : resources.List(templatesFolder, true)) {
    const std::string ext = entry.file.extension().string();
    // The comparison is exact: a file ending in ".YAML" is passed over.
    if (ext != ".yaml" && ext != ".yml") continue;
    const Engine::IO::DataDocument doc = resources.LoadDataFile(entry.file);
    const Engine::IO::DataNode* components = doc.root.Find("components");
    if (!components || !components->IsSequence()) continue;
    for (const Engine::IO::DataNode& component : components->items) {
      for (const Engine::IO::DataMapEntry& e : component.entries) {
        const Engine::TypeInfo* type = Engine::TypeRegistry::Global().FindAny(e.key);
        // Keys that match no registered type are skipped here without an error.
        if (!type || !type->IsA(player)) continue;
        for (const char* ref : kRunnerReferences) {
          // A component whose value is not a map gives null here, so it fails on its first
          // reference, "animator".
          const Engine::IO::DataNode* value = e.value.IsMap() ? e.value.Find(ref) : nullptr;
          if (!value || value->IsNull())
            throw Engine::IO::DataError(doc.file, e.line, fmt::format("{}.{}", e.key, ref),
                                        "missing reference: the player's runner does not look it up by itself");
        }
      }
    }
  }
}

}  // namespace Kestro::Application::Checks
