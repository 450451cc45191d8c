/*
 * Registers the two entity bases with their parent types; neither adds reflected fields, so both
 * Reflect bodies stay empty.
 */
#include "game/core/entities/Entity.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(Entity, "Kestro.Application.Entities.Entity", Kestro::Entities::Node)
void Entity::Reflect(Engine::TypeBuilder<Entity>&) {}

KESTRO_TYPE(Element, "Kestro.Application.Entities.Element", Entity)
void Element::Reflect(Engine::TypeBuilder<Element>&) {}

}  // namespace Kestro::Application::Entities
