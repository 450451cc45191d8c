#pragma once
// Puts a sprite of the sprites index (or a built-in picture) on the canvas image of its object
// when it is created, with optional slicing borders, so templates can give panels and buttons
// their rounded faces by name.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Kestro::Application::Entities {

class UISprite : public Engine::Behaviour {
  KESTRO_REFLECTED(UISprite)

 public:
  std::string sprite;
  glm::vec4 border{0.0f};  // left, bottom, right, top in pixels; all 0: not sliced

  void Awake() override;
};

}  // namespace Kestro::Application::Entities
