/*
 * Feeds the base controller's laying loop with the current location's decoration blocks, repeated
 * without end, and a single static generator lays them. The location is looked up anew on every
 * call, so a change of location takes effect at the next block while the index runs on.
 */
#include "game/generation/controllers/EnvironmentController.h"

#include <stdexcept>

#include "game/generation/world/LocationsManager.h"

namespace Kestro::Application::Generation {

EnvironmentController::EnvironmentController() { AddGenerator(std::make_unique<StaticGenerator>(*this)); }

const std::vector<BlockData*>* EnvironmentController::GetBlocksData() {
  const Location* location = Managers::LocationsManager::GetCurrentLocation();
  return location ? &location->decorations : nullptr;
}

const BlockData* EnvironmentController::GetCurrentBlockData() {
  const std::vector<BlockData*>* blocks = GetBlocksData();
  if (!blocks) return nullptr;
  // An empty list would make the remainder below divide by zero.
  if (blocks->empty()) throw std::logic_error("the current location has no decoration blocks to lay");
  // With 3 blocks, indices 0, 1, 2, 3 and 4 give blocks 0, 1, 2, 0 and 1.
  return (*blocks)[static_cast<std::size_t>(currentBlockIndex) % blocks->size()];
}

float EnvironmentController::GetGenerationDistance() {
  const Location* location = Managers::LocationsManager::GetCurrentLocation();
  // A distance of 0 alone does not stop the loop when there is no location; the null block does.
  return location ? location->generationEnvironmentDistance : 0.0f;
}

float EnvironmentController::GetCleaningDistance() {
  const Location* location = Managers::LocationsManager::GetCurrentLocation();
  return location ? location->cleaningEnvironmentDistance : 0.0f;
}

glm::vec3 EnvironmentController::GetCurrentGenerationPosition() {
  const Location* location = Managers::LocationsManager::GetCurrentLocation();
  return currentGenerationPosition + (location ? location->generationEnvironmentOffset : glm::vec3(0.0f));
}

}  // namespace Kestro::Application::Generation
