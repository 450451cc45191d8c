#pragma once
// Lights: one directional sun (its transform's +z is the direction light travels) with an
// optional shadow map, and short-range point lights for flashes and bangs.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace Engine::Render {

enum class LightType { Directional, Point };

class Light : public Behaviour {
  KESTRO_REFLECTED(Light)

 public:
  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;          // point lights
  bool shadows = true;          // directional lights
  float shadowStrength = 0.6f;  // 0: no darkening, 1: black
  float shadowDistance = 60.0f; // how far in front of the camera shadows are drawn
  int shadowResolution = 2048;  // texels along each side of the shadow map (16 to 8192)
};

}  // namespace Engine::Render

KESTRO_DECLARE_ENUM(Engine::Render::LightType)
