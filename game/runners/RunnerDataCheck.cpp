/*
 * Reads the settings file and the runner templates as plain data and throws at the first entry
 * that breaks a rule. Settings are tested against a table of keys and predicates; templates are
 * searched for components of the player's type, whose references must be filled in. Values of the
 * wrong form are passed over here and left to the settings reader, so these checks cover meaning
 * rather than syntax.
 */
#include "game/runners/RunnerDataCheck.h"

#include <cstdlib>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Reflection.h"
#include "engine/io/DataError.h"
#include "engine/io/DataNode.h"
#include "engine/io/Resources.h"
#include "game/runners/Player.h"

namespace Kestro::Application::Checks {

namespace {

constexpr const char* settingsPath = "Settings/settings.application";
constexpr const char* templatesFolder = "Templates";

struct Rule {
  const char* key;
  int component;  // -1: a number; 0..2: that entry of a 3-vector
  // Returns true for an acceptable value; expected is the wording shown when it returns false.
  std::function<bool(double)> holds;
  const char* expected;
};

bool Positive(double v) { return v > 0.0; }
bool Negative(double v) { return v < 0.0; }
// The upper bound is included and zero is not: 1.0 passes, 0 and 1.2 fail. A NaN fails this and
// the two tests above, since its comparisons are false.
bool Share(double v) { return v > 0.0 && v <= 1.0; }

// Each key listed here must be present in the settings file, so a new row also makes its field
// required.
const Rule kRules[] = {
    {"characterSpeedZMax", -1, Positive, "a running speed above 0"},
    {"characterForwardAcceleration", -1, Positive, "an acceleration above 0"},
    {"characterStickChargeTimeMax", -1, Positive, "a charge time above 0 seconds"},
    {"characterGravity", -1, Negative, "a pull below 0 (downwards)"},
    {"characterMaxSpeedModification", -1, Positive, "a multiplier cap above 0"},
    {"characterMinSlopeToSlide", -1, Share, "a share above 0 and at most 1"},
    {"characterGapDepthToDie", -1, Positive, "a depth above 0"},
    {"characterRespawnBackwardOffset", 2, Positive, "a z (distance back) above 0"},
};

// The number the node holds; false when it is not one (the settings reader reports those).
bool Number(const Engine::IO::DataNode& n, double& out) {
  if (!n.IsScalar()) return false;
  char* end = nullptr;
  out = std::strtod(n.text.c_str(), &end);
  // The whole text must be used up: "1.5" is a number, "1.5x" stops at the x and is not. Empty
  // text also leaves end on the terminator, hence the separate test.
  return end && *end == '\0' && !n.text.empty();
}

// These names must match the keys written in the templates; a reference added here becomes
// required in each player template.
const char* kRunnerReferences[] = {"animator", "rigidbody", "renderer", "collider", "stickSpawner"};

}  // namespace

void CheckRunnerSettings(const Engine::IO::Resources& resources) {
  const Engine::IO::DataDocument doc = resources.LoadData(settingsPath);
  for (const Rule& rule : kRules) {
    const Engine::IO::DataNode* node = doc.root.Find(rule.key);
    if (!node) throw Engine::IO::DataError(doc.file, doc.root.line, rule.key, "missing; the runner needs it");
    const Engine::IO::DataNode* value = node;
    // Points at the whole value for a plain number, or at one entry of a vector. For component 2,
    // [0, 1, 5] tests the 5, and an error then names the line of that entry.
    if (rule.component >= 0) {
      if (!node->IsSequence() || node->items.size() != 3) continue;  // the reader names a bad vector
      value = &node->items[static_cast<std::size_t>(rule.component)];
    }
    double v = 0.0;
    if (!Number(*value, v)) continue;
    if (!rule.holds(v))
      throw Engine::IO::DataError(doc.file, value->line, rule.key,
                                  fmt::format("expected {}, found {}", rule.expected, value->text));
  }
}

void CheckRunnerTemplates(const Engine::IO::Resources& resources) {
  const Engine::TypeInfo& player = Engine::TypeOf<Entities::Player>();
  for (const Engine::IO::ResourceEntry& entry : resources.List(templatesFolder, true)) {
    const std::string ext = entry.file.extension().string();
    if (ext != ".yaml" && ext != ".yml") continue;
    const Engine::IO::DataDocument doc = resources.LoadDataFile(entry.file);
    const Engine::IO::DataNode* components = doc.root.Find("components");
    // A template without a component list has no runner to check, so it is skipped rather than
    // refused.
    if (!components || !components->IsSequence()) continue;
    for (const Engine::IO::DataNode& component : components->items) {
      for (const Engine::IO::DataMapEntry& e : component.entries) {
        const Engine::TypeInfo* type = Engine::TypeRegistry::Global().FindAny(e.key);
        // Unknown keys are passed over. IsA also accepts types derived from Player, so their
        // templates must meet the same demands.
        if (!type || !type->IsA(player)) continue;
        for (const char* ref : kRunnerReferences) {
          // A component whose value is not a map counts as having no references, so it fails on
          // the first name. A key written with a null value fails just like an absent one.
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
