/*
 * Holds a level's block list and keeps its total length in step when the list is set through
 * SetData.
 */
#include "game/generation/data/LevelData.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(LevelData, "Kestro.Application.Generation.LevelData", void)
void LevelData::Reflect(Engine::TypeBuilder<LevelData>& t) {
  t.field("data", &LevelData::data).field("tribune", &LevelData::tribune);
}

void LevelData::SetData(std::vector<BlockData*> blocks) {
  data = std::move(blocks);
  CalculateDistance();
}

// Starts from 0, so repeated calls do not add up. Null blocks are skipped and the tribune is not
// counted: lengths 30, null and 20 give 50.
void LevelData::CalculateDistance() {
  distance = 0.0f;
  for (const BlockData* block : data)
    if (block) distance += block->settings.length;
}

}  // namespace Kestro::Application::Generation
