/*
 * Checks a settings document against a table of numeric limits before its values can be relied on,
 * and throws an error with file, line and key at the first one out of bounds. Each table row names
 * a field, the shape of its value and a range; the shape decides whether one number, every nested
 * number or a single vector entry is tested. Missing fields and values that are not numbers pass
 * through without an error here. After the table comes one rule across two fields, which fills in
 * a missing end from the current record and depends on the range checks having run first.
 */
#include "game/core/TuningRules.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "engine/io/DataError.h"
#include "game/core/ApplicationSettings.h"

namespace Kestro::Application::Checks {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// An interval whose ends are included unless marked open. A value-initialised Range is 0 to 0,
// which CheckEach takes to mean that there is no numeric limit.
struct Range {
  double lo, hi;
  bool loOpen = false;  // lo itself is refused
  bool hiOpen = false;

  // For characterGravity, -1 to 0 with the upper end open, -1 holds while 0 is refused.
  bool Holds(double v) const {
    if (loOpen ? v <= lo : v < lo) return false;
    return hiOpen ? v < hi : v <= hi;
  }
  // The wording follows the open ends, so the message agrees with Holds: Above0(5.0) reads "a
  // number above 0 and at most 5", and the gravity range "a number from -1 and below 0".
  std::string Text() const {
    if (hi == kInf) return fmt::format("a number {} {:g}", loOpen ? "above" : "of at least", lo);
    return fmt::format("a number {} {:g} and {} {:g}", loOpen ? "above" : "from", lo, hiOpen ? "below" : "at most", hi);
  }
};

// How the checker finds the numbers in a field's node.
enum class Shape {
  Number,     // one number
  EachItem,   // every number of a list or vector
  Component,  // one entry of a 3-vector
};

// One row of the table. A field may have several rows, as characterRespawnBackwardOffset does to
// give each axis its own range.
struct Rule {
  const char* key;
  Shape shape;
  Range range;
  // Index into the 3-vector, read only for Shape::Component; such a row must set it to 0, 1 or 2,
  // since -1 is no valid index.
  int component = -1;
  bool nonEmpty = false;  // a list that must hold something
};

// Excludes zero but includes hi.
constexpr Range Above0(double hi) { return {0.0, hi, true, false}; }
constexpr Range From0(double hi) { return {0.0, hi}; }
constexpr Range Count(double lo, double hi) { return {lo, hi}; }

// Bounds far from the shipped values, so tuning has room, yet near enough that no value stalls
// the frame: speeds per 1/60 s frame, distances in metres, times in seconds.
const Rule kRules[] = {
    {"characterSpeedZMax", Shape::Number, Above0(5.0)},
    {"characterSpeedYMax", Shape::Number, Above0(5.0)},
    {"characterGravity", Shape::Number, {-1.0, 0.0, false, true}},
    {"characterForwardAcceleration", Shape::Number, Above0(1.0)},
    {"characterStickChargeTimeMax", Shape::Number, Above0(10.0)},
    {"characterDoubleJumpForceY", Shape::Number, From0(5.0)},
    {"characterDoubleJumpForceZ", Shape::Number, From0(5.0)},
    {"characterMaxSpeedModification", Shape::Number, Above0(10.0)},
    {"characterSpeedModificationNormalizingFactor", Shape::Number, From0(1.0)},
    {"characterSlideAcceleration", Shape::Number, From0(1.0)},
    {"characterBoostAcceleration", Shape::Number, From0(1.0)},
    {"characterRingBoost", Shape::EachItem, From0(5.0)},
    {"characterMinSlopeToSlide", Shape::Number, Above0(1.0)},
    {"characterRespawnBackwardOffset", Shape::Component, {-20.0, 20.0}, 0},
    {"characterRespawnBackwardOffset", Shape::Component, From0(20.0), 1},
    {"characterRespawnBackwardOffset", Shape::Component, Above0(100.0), 2},
    {"characterGapDepthToDie", Shape::Number, Above0(100.0)},
    {"botColors", Shape::EachItem, From0(1.0), -1, true},
    {"botNames", Shape::EachItem, {}, -1, true},
    {"botSpeedModification", Shape::Number, Above0(10.0)},
    {"playerColor", Shape::EachItem, From0(1.0)},
    {"perfectParticleTime", Shape::Number, From0(60.0)},
    {"ringStartSpawnOffset", Shape::Number, Count(0, 1000)},
    {"blocksNumberWhereRingSpawned", Shape::Number, Count(0, 1000)},
    {"generationBlocksDistance", Shape::Number, Above0(1000.0)},
    {"cleaningBlocksDistance", Shape::Number, From0(1000.0)},
    {"cameraPositionDamping", Shape::EachItem, Above0(1.0)},
    {"cameraRotationDamping", Shape::EachItem, Above0(1.0)},
    {"cameraMenuFov", Shape::Number, {1.0, 179.0}},
    {"cameraGameFov", Shape::Number, {1.0, 179.0}},
    {"cameraStoreFov", Shape::Number, {1.0, 179.0}},
    {"cameraGamePositionTransitionTime", Shape::Number, From0(60.0)},
    {"cameraGameRotationTransitionTime", Shape::Number, From0(60.0)},
    {"cameraGameFovTransitionTime", Shape::Number, From0(60.0)},
    {"placeToWinMin", Shape::Number, Count(1, 3)},
    {"levelsWithKeysFrequencyMin", Shape::Number, Count(1, 1000)},
    {"levelsWithKeysFrequencyMax", Shape::Number, Count(1, 1000)},
    {"levelsPerLocation", Shape::Number, Count(1, 1000)},
    {"levelsWithLuckyBoxFrequency", Shape::Number, Count(1, 1000)},
    {"skinPercentsForPlace", Shape::EachItem, Count(0, 100), -1, true},
    {"chestBestRewardProbability", Shape::Number, Count(0, 100)},
    {"storeLightDirectional", Shape::EachItem, From0(1.0)},
    {"storeLightSky", Shape::EachItem, From0(1.0)},
    {"storeLightEquator", Shape::EachItem, From0(1.0)},
    {"blocksIndent", Shape::Number, From0(100.0)},
};

// The number a scalar holds; none for anything else (the settings reader reports those).
std::optional<double> NumberOf(const Engine::IO::DataNode& n) {
  // Empty text has to be turned away first: strtod would stop at its terminator, and the test
  // below would take it for a valid 0.
  if (!n.IsScalar() || n.text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(n.text.c_str(), &end);
  // The whole text must be consumed, so "12abc" is no number; "inf" and "nan" parse but are
  // dropped as not finite.
  if (!end || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Reports the text as the document has it, with the line of the value itself, which in a list may
// differ from the line of the field.
void CheckNumber(const Engine::IO::DataNode& value, const Rule& rule, const std::string& file, const std::string& key) {
  const auto v = NumberOf(value);
  if (v && !rule.range.Holds(*v))
    throw Engine::IO::DataError(file, value.line, key, fmt::format("expected {}, found {}", rule.range.Text(), value.text));
}

// Every number of a node: itself, or the items of a list (and of its lists, for colours).
void CheckEach(const Engine::IO::DataNode& node, const Rule& rule, const std::string& file, const std::string& key) {
  if (node.IsSequence()) {
    // The key grows with each level, so the third channel of the second colour is reported as
    // botColors[1][2].
    for (std::size_t i = 0; i < node.items.size(); ++i)
      CheckEach(node.items[i], rule, file, fmt::format("{}[{}]", key, i));
    return;
  }
  // Skips rows with the empty range, such as botNames, which is there only for its nonEmpty flag.
  // Without this test a rival named "7" would be refused as outside 0 to 0.
  if (rule.range.hi > rule.range.lo) CheckNumber(node, rule, file, key);
}

// The cast cannot overflow for the key gap fields, because their table rows have already refused
// anything outside 1 to 1000.
std::int32_t IntOr(const Engine::IO::DataNode* node, std::int32_t fallback) {
  const auto v = node ? NumberOf(*node) : std::nullopt;
  return v ? static_cast<std::int32_t>(*v) : fallback;
}

}  // namespace

void CheckTuning(const Engine::IO::DataNode& root, const std::string& file, const Settings::Application* current) {
  if (!root.IsMap()) return;
  for (const Rule& rule : kRules) {
    const Engine::IO::DataNode* node = root.Find(rule.key);
    // A document may carry just a few fields, so an absent one is no error.
    if (!node) continue;
    if (rule.nonEmpty && node->IsSequence() && node->items.empty())
      throw Engine::IO::DataError(file, node->line, rule.key, "expected at least one entry, found an empty list");
    switch (rule.shape) {
      case Shape::Number: CheckNumber(*node, rule, file, rule.key); break;
      case Shape::EachItem: CheckEach(*node, rule, file, rule.key); break;
      case Shape::Component:
        // A list of any other length is passed over here, which also keeps the index below within
        // bounds.
        if (node->IsSequence() && node->items.size() == 3)
          CheckNumber(node->items[static_cast<std::size_t>(rule.component)], rule, file,
                      fmt::format("{}[{}]", rule.key, rule.component));
        break;
    }
  }
  const Engine::IO::DataNode* min = root.Find("levelsWithKeysFrequencyMin");
  const Engine::IO::DataNode* max = root.Find("levelsWithKeysFrequencyMax");
  // Without a current record the missing end defaults to the limit of its own range, so a document
  // with only one end always passes.
  const std::int32_t currentMin = current ? current->levelsWithKeysFrequencyMin : 1;
  const std::int32_t currentMax = current ? current->levelsWithKeysFrequencyMax : 1000;
  // Runs only if the document touches either end. With a current max of 5, a document that sets
  // only the min to 8 fails, while one that sets min 8 and max 10 passes, as both values come from
  // the document.
  if ((min || max) && IntOr(min, currentMin) > IntOr(max, currentMax)) {
    // Blames the max when the document has it, otherwise the min, which is then sure to be present
    // by the condition above.
    const Engine::IO::DataNode& at = max ? *max : *min;
    throw Engine::IO::DataError(file, at.line, max ? "levelsWithKeysFrequencyMax" : "levelsWithKeysFrequencyMin",
                                "the key gap's max must be at least its min");
  }
}

}  // namespace Kestro::Application::Checks
