#pragma once
// Masks for scroll views: everything below the object is clipped to its rectangle (as an
// axis-aligned scissor in canvas space) and only hits inside it count. `Mask` uses the graphic on
// its object as the mask shape and draws that graphic only when showMaskGraphic is set;
// `RectMask2D` needs no graphic.
#include "engine/core/Component.h"

namespace Engine::UI {

class Mask : public Behaviour {
  KESTRO_REFLECTED(Mask)

 public:
  bool showMaskGraphic = true;
};

class RectMask2D : public Behaviour {
  KESTRO_REFLECTED(RectMask2D)
};

}  // namespace Engine::UI
