#pragma once
// Lays the current location's decoration blocks beside the track, one after another and round
// again, offset from the track by the location's offset. Their pieces never collide.
#include "game/generation/controllers/Controller.h"
#include "game/generation/generators/Generators.h"

namespace Kestro::Application::Generation {

class EnvironmentController : public Controller {
 public:
  EnvironmentController();

  const std::vector<BlockData*>* GetBlocksData() override;
  const BlockData* GetCurrentBlockData() override;
  float GetGenerationDistance() override;
  float GetCleaningDistance() override;
  // The origin plus the location's offset; the distance test uses the origin alone.
  glm::vec3 GetCurrentGenerationPosition() override;
};

}  // namespace Kestro::Application::Generation
