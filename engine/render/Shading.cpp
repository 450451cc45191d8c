/*
 * Works out on the CPU the colour the lit shader gives a point. Lit combines ambient and sun light
 * on the base colour, ApplyOverlay blends a flat colour over that, and ApplyFog mixes the result
 * towards a fog colour chosen by distance. The functions keep no state, so the caller passes in
 * every value and applies the stages in that order.
 */
#include "engine/render/Shading.h"

#include <algorithm>

namespace Engine::Render::Shading {

namespace {
float Saturate(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Fraction of the way through a range, held to 0..1: d = 50 with start 30 and range 40 gives 0.5.
// A range of 1e-4 or less skips the division and becomes a step that is already 1 at d == start.
float Ramp(float d, float start, float range) {
  return range > 1e-4f ? Saturate((d - start) / range) : (d >= start ? 1.0f : 0.0f);
}
}  // namespace

glm::vec3 Ambient(const AmbientValues& a, const glm::vec3& normal) {
  const float up = normal.y;
  return up >= 0.0f ? glm::mix(a.equator, a.sky, up) : glm::mix(a.equator, a.ground, -up);
}

float FogDistance(const FogValues& f, const glm::vec3& cameraPosition, const glm::vec3& worldPosition) {
  const glm::vec2 centre = glm::vec2(cameraPosition.x, cameraPosition.z) + glm::vec2(f.offset.x, f.offset.y);
  return glm::length(glm::vec2(worldPosition.x, worldPosition.z) - centre);
}

glm::vec3 FogColor(const FogValues& f, float d) {
  return glm::mix(glm::vec3(f.startColor), glm::vec3(f.endColor), Ramp(d, f.distances.x, f.distances.y));
}

float FogAmount(const FogValues& f, float d) { return Ramp(d, f.distances.z, f.distances.w); }

glm::vec3 ApplyFog(const FogValues& f, const glm::vec3& color, const glm::vec3& cameraPosition,
                   const glm::vec3& worldPosition) {
  const float d = FogDistance(f, cameraPosition, worldPosition);
  return glm::mix(color, FogColor(f, d), FogAmount(f, d));
}

glm::vec3 ApplyOverlay(const glm::vec3& lit, const glm::vec4& finalColor) {
  return glm::mix(lit, glm::vec3(finalColor), Saturate(finalColor.w));
}

glm::vec3 Lit(const glm::vec3& base, const AmbientValues& a, const glm::vec3& normal, const glm::vec3& lightDirection,
              const glm::vec3& lightColor, float shadow) {
  // lightDirection points the way the light travels, hence the minus; surfaces facing away clamp
  // to 0 and keep only ambient.
  const float lambert = std::max(glm::dot(glm::normalize(normal), -glm::normalize(lightDirection)), 0.0f);
  return base * (Ambient(a, normal) + lightColor * lambert * shadow);
}

}  // namespace Engine::Render::Shading
