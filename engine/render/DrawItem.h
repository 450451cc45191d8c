#pragma once
// One thing to draw: a mesh with a material and its placement. Renderers turn themselves into
// draw items for a camera; the device draws the lists it is given.
#include <glm/glm.hpp>

#include "engine/render/Fwd.h"

namespace Engine::Render {

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  const MaterialPropertyBlock* block = nullptr;  // may be null
  glm::mat4 model{1.0f};
  int submesh = 0;
  bool castShadows = true;
  bool receiveShadows = true;
  float sortDistance = 0.0f;  // filled by the renderer: distance to the camera
  int sortingOrder = 0;
};

}  // namespace Engine::Render
