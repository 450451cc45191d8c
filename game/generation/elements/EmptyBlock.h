#pragma once
// The plain floor laid between two blocks of a level: its mesh is one unit long from its origin
// forward, and each time it leaves its pool it is stretched to exactly the indent, with its
// collider on so that runners run over it.
#include "game/generation/elements/StaticGenerationElement.h"

namespace Kestro::Application::Generation {

class EmptyBlock : public StaticGenerationElement {
  KESTRO_REFLECTED(EmptyBlock)

 public:
  void Awake() override;     // measures the mesh's z size
  void OnCreate() override;  // collider on, scale (1, 1, indent / length)

  float currentLenght = 1.0f;  // the z size of its mesh
};

}  // namespace Kestro::Application::Generation
