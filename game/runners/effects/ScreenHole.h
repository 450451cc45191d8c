#pragma once
// The screen-hole transition: a full-screen effect on the main camera that shows the picture
// inside a circle around `position` (in viewport units) of the global "_HoleRadius" and darkens
// the rest. ScreenHole holds the settings; ScreenHoleEffect draws them with the "ScreenHole"
// shader (the material of that name), setting "_Center" before every draw.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/PostEffect.h"

namespace Kestro::Application::Entities {

class ScreenHole : public Engine::Behaviour {
  KESTRO_REFLECTED(ScreenHole)

 public:
  glm::vec2 position{0.5f, 0.5f};
};

class ScreenHoleEffect : public Engine::Render::PostEffect {
  KESTRO_REFLECTED(ScreenHoleEffect)

 public:
  static constexpr const char* shaderName = "ScreenHole";
  Engine::Render::Material* shader = nullptr;  // the material drawn; found by name when not set

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace Kestro::Application::Entities
