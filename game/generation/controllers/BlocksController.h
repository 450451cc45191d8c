#pragma once
// Lays the current level's blocks and then its stand block for ever, with an empty block of
// `blocksIndent` between the level's blocks (none in the tutorial level, none between stands).
#include "game/generation/controllers/Controller.h"
#include "game/generation/generators/Generators.h"

namespace Kestro::Application::Generation {

class BlocksController : public Controller {
 public:
  BlocksController();

  const std::vector<BlockData*>* GetBlocksData() override;
  const BlockData* GetCurrentBlockData() override;
  float GetGenerationDistance() override;
  float GetCleaningDistance() override;
  void GenerationStepEnded() override;
  virtual void AddIndent();

  CollidableStaticGenerator* collidableStaticGenerator = nullptr;
};

}  // namespace Kestro::Application::Generation
