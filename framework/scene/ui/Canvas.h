#pragma once
// A thin node on the object of the user-interface canvas; the canvas manager keeps it.
#include "framework/scene/Node.h"

namespace Kestro::Entities {

class Canvas : public Node {
  KESTRO_REFLECTED(Canvas)
};

}  // namespace Kestro::Entities
