/*
 * Picks the list position for a level number and edits the level list by the configured overrides.
 * The overrides are checked first, then replacements and removals are worked out on copies, and
 * the caller's list is assigned last, so a throw leaves it unchanged.
 */
#include "game/generation/data/LevelList.h"

#include <stdexcept>

#include <fmt/format.h>

namespace Kestro::Application::Generation {

std::int32_t ChooseLevelPosition(std::int32_t levelNumber, std::size_t levelCount) {
  if (levelCount < 2)
    throw std::invalid_argument(fmt::format("the level list holds {} level(s); it needs at least two "
                                            "(the tutorial level and one more)",
                                            levelCount));
  if (levelNumber <= 0) return 0;
  // Position 0 stays out of the cycle. With 5 levels the cycle is 4: number 4 gives 3 % 4 + 1 = 4,
  // and number 5 gives 4 % 4 + 1 = 1.
  const auto cycle = static_cast<std::int64_t>(levelCount) - 1;
  return static_cast<std::int32_t>((static_cast<std::int64_t>(levelNumber) - 1) % cycle + 1);
}

void ApplyGenerationDataOverloads(std::vector<LevelData*>& levels,
                                  const std::vector<Settings::GenerationDataOverload>& overloads) {
  const auto n = static_cast<std::int64_t>(levels.size());
  for (std::size_t e = 0; e < overloads.size(); ++e) {
    const Settings::GenerationDataOverload& o = overloads[e];
    // Zero passes because it marks a removal, which also means that position 0 cannot serve as the
    // source of a replacement.
    if (o.overloadedIndex != 0 && (o.overloadedIndex < 0 || o.overloadedIndex >= n))
      throw std::invalid_argument(fmt::format(
          "generationDataOverloads[{}]: overloadedIndex {} lies outside the level list (positions 0 to {})", e,
          o.overloadedIndex, n - 1));
  }
  // Replacements run by ascending position and read from `result`, so later ones see earlier ones.
  // With A, B, C, D, replacing 1 by 2 and 3 by 1 gives A, C, C, C: position 3 takes the C already
  // put at 1.
  std::vector<LevelData*> result = levels;
  for (std::int64_t p = 0; p < n; ++p)
    for (const Settings::GenerationDataOverload& o : overloads)
      if (o.currentIndex == p && o.overloadedIndex != 0) result[static_cast<std::size_t>(p)] = result[static_cast<std::size_t>(o.overloadedIndex)];
  std::vector<LevelData*> kept;
  kept.reserve(result.size());
  // Positions are those before any removal, so removing 1 and 2 from A, B, C, D leaves A, D.
  // Naming a position twice removes it once, and a currentIndex outside the list has no effect.
  for (std::int64_t k = 0; k < n; ++k) {
    bool removed = false;
    for (const Settings::GenerationDataOverload& o : overloads)
      if (o.overloadedIndex == 0 && o.currentIndex == k) removed = true;
    if (!removed) kept.push_back(result[static_cast<std::size_t>(k)]);
  }
  if (kept.size() < 2)
    throw std::invalid_argument(fmt::format(
        "generationDataOverloads: the removals leave {} level(s); the list needs at least two", kept.size()));
  levels = std::move(kept);
}

}  // namespace Kestro::Application::Generation
