#pragma once
// The scene's sun: a node over the light component that the colour schemes recolour.
#include "framework/scene/Node.h"

namespace Engine::Render {
class Light;
}

namespace Kestro::Application::Entities {

class SceneLight : public Kestro::Entities::Node {
  KESTRO_REFLECTED(SceneLight)

 public:
  Engine::Render::Light* GetLight() const;
};

}  // namespace Kestro::Application::Entities
