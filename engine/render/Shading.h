#pragma once
// The colour maths of the lit shader, mirrored on the CPU so it can be tested and so tools can
// predict a pixel. Keep these in step with the GLSL in ShaderSources.cpp.
//
// Fog: d is the horizontal distance from the fog centre (the camera's x, z plus "fogOffset".xy) to
// the point. "fogDistances" = (colourStart, colourRange, densityStart, densityRange): the fog
// colour runs from "startColor" to "endColor" over the colour range and the fog covers the surface
// over the density range. Ranges of 0 act as a sharp step.
#include <glm/glm.hpp>

namespace Engine::Render::Shading {

struct FogValues {
  glm::vec4 offset{0.0f};
  glm::vec4 distances{0.0f, 1.0f, 1000.0f, 1000.0f};  // default: no fog within a kilometre
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};
};

struct AmbientValues {
  glm::vec3 sky{0.7f};
  glm::vec3 equator{0.5f};
  glm::vec3 ground{0.3f};
};

// Hemispheric ambient: equator at the horizon, sky straight up, ground straight down.
glm::vec3 Ambient(const AmbientValues& a, const glm::vec3& normal);
float FogDistance(const FogValues& f, const glm::vec3& cameraPosition, const glm::vec3& worldPosition);
glm::vec3 FogColor(const FogValues& f, float distance);
float FogAmount(const FogValues& f, float distance);
glm::vec3 ApplyFog(const FogValues& f, const glm::vec3& color, const glm::vec3& cameraPosition,
                   const glm::vec3& worldPosition);
// "_FinalColor": an overlay whose alpha blends its colour over the lit colour.
glm::vec3 ApplyOverlay(const glm::vec3& lit, const glm::vec4& finalColor);
// The lit colour before overlay and fog: base × (ambient + sun × lambert × shadow).
glm::vec3 Lit(const glm::vec3& base, const AmbientValues& a, const glm::vec3& normal, const glm::vec3& lightDirection,
              const glm::vec3& lightColor, float shadow);

}  // namespace Engine::Render::Shading
