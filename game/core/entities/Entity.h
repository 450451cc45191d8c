#pragma once
// The game's entity bases over the framework's scene node: Node <- Entity <- Element. Both only
// pass construction on; they give the game's entities a family of their own. Every object of the
// Element family that is out of its pool goes back to it before each reset, so a level starts
// with none of the previous level's runners, poles, effects or track pieces.
#include "framework/scene/Node.h"

namespace Kestro::Application::Entities {

class Entity : public Kestro::Entities::Node {
  KESTRO_REFLECTED(Entity)
};

class Element : public Entity {
  KESTRO_REFLECTED(Element)
};

}  // namespace Kestro::Application::Entities
