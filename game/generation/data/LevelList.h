#pragma once
// The rules over the list of levels: which list position a level number plays, and the remote
// overrides that replace or remove positions. Both are plain functions over the list so that the
// manager and the checks share them.
#include <cstdint>
#include <vector>

#include "game/core/ApplicationSettings.h"
#include "game/generation/data/LevelData.h"

namespace Kestro::Application::Generation {

// Level number 0 plays position 0 (the tutorial level); any other number L plays
// ((L - 1) mod (n - 1)) + 1, so the tutorial is never replayed. A list of fewer than two levels
// throws std::invalid_argument.
std::int32_t ChooseLevelPosition(std::int32_t levelNumber, std::size_t levelCount);

// Applies the overrides: first every replacement (position p takes the item now at
// `overloadedIndex`), then every removal (`overloadedIndex` 0 removes the item that stood at
// `currentIndex` before the removals). An `overloadedIndex` outside the list, or a result of
// fewer than two levels, throws std::invalid_argument naming the entry, and leaves `levels` as it was.
void ApplyGenerationDataOverloads(std::vector<LevelData*>& levels,
                                  const std::vector<Settings::GenerationDataOverload>& overloads);

}  // namespace Kestro::Application::Generation
