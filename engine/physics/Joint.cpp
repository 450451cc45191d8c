/*
 * Ties Joint to the reflection system under its type name, with its six public settings as fields;
 * connected_, the live state behind IsConnected, is not among them.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/Rigidbody.h"

namespace Engine::Physics {

KESTRO_TYPE(Joint, "Engine.Physics.Joint", Behaviour)
void Joint::Reflect(TypeBuilder<Joint>& t) {
  t.field("connectedBody", &Joint::connectedBody)
      .field("anchor", &Joint::anchor)
      .field("connectedAnchor", &Joint::connectedAnchor)
      .field("spring", &Joint::spring)
      .field("angularSpring", &Joint::angularSpring)
      .field("damper", &Joint::damper);
}

}  // namespace Engine::Physics
