/*
 * Fetches the current world's generator through a null check, so a missing world raises
 * std::logic_error.
 */
#include "framework/resources/pools/RandomExtensions.h"

#include "engine/core/World.h"

namespace Kestro::Extensions {

Engine::Random& WorldRandom() {
  Engine::World* world = Engine::World::Current();
  if (!world) throw std::logic_error("There is no world to draw random numbers from");
  return world->random();
}

}  // namespace Kestro::Extensions
