/*
 * Registers the location asset's type and ties its data names to the members, so that the asset
 * loader can fill them.
 */
#include "game/generation/world/Location.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(Location, "Kestro.Application.Generation.Location", void)
void Location::Reflect(Engine::TypeBuilder<Location>& t) {
  // `decorations` may not stay empty in an asset: LocationsManager::Initialize throws if it does.
  t.field("locationIndex", &Location::locationIndex)
      .field("generationEnvironmentOffset", &Location::generationEnvironmentOffset)
      .field("generationEnvironmentDistance", &Location::generationEnvironmentDistance)
      .field("cleaningEnvironmentDistance", &Location::cleaningEnvironmentDistance)
      .field("fogOffset", &Location::fogOffset)
      .field("fogIntensity", &Location::fogIntensity)
      .field("fogColorLerp", &Location::fogColorLerp)
      .field("decorations", &Location::decorations);
}

}  // namespace Kestro::Application::Generation
