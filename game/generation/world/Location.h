#pragma once
// One location: the decoration blocks laid beside the track, where and how far ahead they are laid
// and removed, and the fog. A data asset under "Locations"; its track meshes are the models whose
// names carry "loc_" and its index.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Reflection.h"
#include "game/generation/data/BlockData.h"

namespace Kestro::Application::Generation {

class Location : public Engine::Reflected {
  KESTRO_REFLECTED(Location)

 public:
  std::int32_t locationIndex = 0;
  glm::vec3 generationEnvironmentOffset{0.0f};  // added to the decorations' origin
  float generationEnvironmentDistance = 0.0f;
  float cleaningEnvironmentDistance = 0.0f;
  glm::vec2 fogOffset{0.0f};
  glm::vec2 fogIntensity{0.0f};   // near, far
  glm::vec2 fogColorLerp{0.0f};   // near, far
  std::vector<BlockData*> decorations;
};

}  // namespace Kestro::Application::Generation
