/*
 * Registers the light component's fields and its type enum with the reflection system under fixed
 * names.
 */
#include "engine/render/Light.h"

// The numbers match the enumerators' order in LightType, so a reordered enum needs the same change
// here.
KESTRO_ENUM(Engine::Render::LightType, "Engine.Render.LightType", {{"Directional", 0}, {"Point", 1}})

namespace Engine::Render {

KESTRO_TYPE(Light, "Engine.Render.Light", Behaviour)
void Light::Reflect(TypeBuilder<Light>& t) {
  t.field("type", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("shadows", &Light::shadows)
      .field("shadowStrength", &Light::shadowStrength)
      .field("shadowDistance", &Light::shadowDistance)
      .field("shadowResolution", &Light::shadowResolution);
}

}  // namespace Engine::Render
