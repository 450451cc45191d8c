/*
 * Registers the portal types and hands a touching runner the pair's authored push.
 */
#include "game/generation/obstacles/Portals.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(Portal, "Kestro.Application.Generation.Portal", Kestro::Entities::Node)
void Portal::Reflect(Engine::TypeBuilder<Portal>&) {}

KESTRO_TYPE(PortalsPair, "Kestro.Application.Generation.PortalsPair", Obstacle)
void PortalsPair::Reflect(Engine::TypeBuilder<PortalsPair>& t) {
  t.field("entry", &PortalsPair::entry).field("exit", &PortalsPair::exit).field("pushForce", &PortalsPair::pushForce);
}

// The touch position is ignored, so both gates give the same push, (0, 0.4, 0.6) unless the
// template sets another.
glm::vec3 PortalsPair::GetPushVector(const glm::vec3&) { return pushForce; }

}  // namespace Kestro::Application::Generation
