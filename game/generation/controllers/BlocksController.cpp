/*
 * Supplies the base controller's laying loop with the level's blocks, then with the stand block
 * for every index past the end of the list. Two generators lay each block, and after each step the
 * loop calls back into AddIndent, which may put an empty block behind the one just laid.
 */
#include "game/generation/controllers/BlocksController.h"

#include "game/core/ApplicationSettings.h"
#include "game/core/SettingsManager.h"
#include "game/generation/DataManager.h"
#include "game/generation/world/LevelsManager.h"

namespace Kestro::Application::Generation {

BlocksController::BlocksController() {
  auto collidable = std::make_unique<CollidableStaticGenerator>(*this);
  // The plain pointer is taken before ownership moves into the generator list. It is valid only
  // while that generator stays in the list.
  collidableStaticGenerator = collidable.get();
  AddGenerator(std::move(collidable));
  AddGenerator(std::make_unique<DynamicGenerator>(*this));
}

const std::vector<BlockData*>* BlocksController::GetBlocksData() {
  const LevelData* level = Managers::DataManager::GetCurrentLevelData();
  return level ? &level->GetData() : nullptr;
}

const BlockData* BlocksController::GetCurrentBlockData() {
  const LevelData* level = Managers::DataManager::GetCurrentLevelData();
  if (!level) return nullptr;
  const auto& data = level->GetData();
  // With 12 blocks, indices 0 to 11 come from the list, and 12 and above all give the stand.
  if (currentBlockIndex < static_cast<int>(data.size())) return data[static_cast<std::size_t>(currentBlockIndex)];
  return level->GetTribune();
}

float BlocksController::GetGenerationDistance() { return Managers::SettingsManager::application().generationBlocksDistance; }
float BlocksController::GetCleaningDistance() { return Managers::SettingsManager::application().cleaningBlocksDistance; }

void BlocksController::GenerationStepEnded() { AddIndent(); }

void BlocksController::AddIndent() {
  const float indent = Managers::LevelsManager::GetCurrentBlockIndent();
  if (indent <= 0.0f || Managers::LevelsManager::GetCurrentLevel() == 0) return;
  // A little slack: the level length sums the same numbers in another order.
  if (currentGenerationPosition.z >= Managers::LevelsManager::GetLevelLength() - 1e-3f) return;
  // Laid before the position moves, while it still marks the end of the last block. The index
  // stays as it is, since the gap is no block of the level: after a block from z 0 to 20, an
  // indent of 5 starts the next one at 25.
  collidableStaticGenerator->CreateEmptyBlock();
  currentGenerationPosition.z += indent;
}

}  // namespace Kestro::Application::Generation
