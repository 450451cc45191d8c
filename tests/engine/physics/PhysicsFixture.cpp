/*
 * Registers ContactRecorder as an engine type under its string name, exposing no reflected fields.
 */
#include "PhysicsFixture.h"

namespace PhysicsTests {
KESTRO_TYPE(ContactRecorder, "Tests.Physics.ContactRecorder", Engine::Behaviour)
void ContactRecorder::Reflect(Engine::TypeBuilder<ContactRecorder>&) {}
}  // namespace PhysicsTests
