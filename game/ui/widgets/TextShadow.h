#pragma once
// A dark copy of a label drawn just under it, so white text stays readable over the bright 3D
// race. Put it on an object before its label's in drawing order; every late step it follows the
// label's text, placement, scale, turn and fade (the text is copied only when it changed).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine::UI {
class Text;
}

namespace Kestro::Application::Entities {

class TextShadow : public Engine::Behaviour {
  KESTRO_REFLECTED(TextShadow)

 public:
  Engine::UI::Text* source = nullptr;
  glm::vec2 offset{0.0f, -8.0f};
  float alpha = 0.55f;  // of the label's own alpha

  void LateUpdate() override;
};

}  // namespace Kestro::Application::Entities
