#pragma once
// Gives the image on its object a sprite named in a template, optionally with slicing borders
// (left, bottom, right, top, in the sprite's pixels) so one rounded picture stretches into a
// panel of any size without bending its corners:
//
//   - Engine.UI.Image: {type: Sliced, color: [1, 0.8, 0.2, 1]}
//   - Kestro.Entities.ImageSprite: {sprite: Button, border: [36, 36, 36, 36]}
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Kestro::Entities {

class ImageSprite : public Engine::Behaviour {
  KESTRO_REFLECTED(ImageSprite)

 public:
  std::string sprite;          // "Sprites/Button" or "Button"
  glm::vec4 border{0.0f};      // none: drawn as the sprite is

  // Sets the sprite on the image (at wake-up; again whenever the fields change).
  void Apply();
  void Awake() override { Apply(); }
};

}  // namespace Kestro::Entities
