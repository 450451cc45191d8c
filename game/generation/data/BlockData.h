#pragma once
// One authored stretch of track: its extent, rise and ring count, and the static and dynamic
// elements laid for it, placed from the block's origin. A data asset under
// "GenerationData/Blocks"; levels and locations name blocks by their file name.
#include <cstdint>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/generation/data/ElementRecords.h"

namespace Kestro::Application::Generation {

struct BlockSettings {
  KESTRO_RECORD(BlockSettings)
  float length = 0.0f;        // along the track (z)
  float height = 0.0f;        // rise from the block's start to its end (y)
  std::int32_t ringsAmount = 0;
};

class BlockData : public Engine::Reflected {
  KESTRO_REFLECTED(BlockData)

 public:
  BlockSettings settings;
  std::vector<StaticGenerationElementData> staticGenerationElementsData;
  std::vector<DynamicGenerationElementData> dynamicGenerationElementData;

  // Takes the settings and both element lists of another block (re-baking a block).
  void CopyInfoFrom(const BlockData& reference);
};

}  // namespace Kestro::Application::Generation
