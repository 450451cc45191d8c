/*
 * Adds a sixtieth of the reflected `rotation` per Update: 90 gives 1.5 degrees, however long the
 * frame took.
 */
#include "game/flow/scene/Rotator.h"

#include "engine/core/Transform.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(Rotator, "Kestro.Application.Entities.Rotator", Engine::Behaviour)

void Rotator::Reflect(Engine::TypeBuilder<Rotator>& t) { t.field("rotation", &Rotator::rotation); }

void Rotator::Update() { transform().Rotate(rotation / 60.0f, false); }

}  // namespace Kestro::Application::Entities
