/*
 * Registers four track element types with the reflection system under their full names, each with
 * DynamicGenerationElement as its base. The wall alone exposes a field.
 */
#include "game/generation/collectables/Specials.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(Gap, "Kestro.Application.Generation.Gap", DynamicGenerationElement)
void Gap::Reflect(Engine::TypeBuilder<Gap>&) {}

KESTRO_TYPE(SpeedReducingWall, "Kestro.Application.Generation.SpeedReducingWall", DynamicGenerationElement)
void SpeedReducingWall::Reflect(Engine::TypeBuilder<SpeedReducingWall>& t) {
  // The string is the field's reflected name, so renaming the C++ member does not change it.
  t.field("zSpeedReductionFactor", &SpeedReducingWall::zSpeedReductionFactor);
}

KESTRO_TYPE(AccelerationBoard, "Kestro.Application.Generation.AccelerationBoard", DynamicGenerationElement)
void AccelerationBoard::Reflect(Engine::TypeBuilder<AccelerationBoard>&) {}

KESTRO_TYPE(Ring, "Kestro.Application.Generation.Ring", DynamicGenerationElement)
void Ring::Reflect(Engine::TypeBuilder<Ring>&) {}

}  // namespace Kestro::Application::Generation
