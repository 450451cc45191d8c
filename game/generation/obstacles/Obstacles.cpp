/*
 * Registers the obstacle types that runners tell apart and answers their question of which speed a
 * contact gives. The base answer is no push; Trampoline replaces it with a fixed vector turned by
 * its tilt.
 */
#include "game/generation/obstacles/Obstacles.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(ObstacleBase, "Kestro.Application.Generation.ObstacleBase", DynamicGenerationElement)
void ObstacleBase::Reflect(Engine::TypeBuilder<ObstacleBase>&) {}

// Only isDeadly is reflected; the interaction callbacks are added by code at run time.
KESTRO_TYPE(Obstacle, "Kestro.Application.Generation.Obstacle", ObstacleBase)
void Obstacle::Reflect(Engine::TypeBuilder<Obstacle>& t) { t.field("isDeadly", &Obstacle::isDeadly); }

glm::vec3 Obstacle::GetPushVector(const glm::vec3&) { return glm::vec3(0.0f); }

KESTRO_TYPE(Springboard, "Kestro.Application.Generation.Springboard", Obstacle)
void Springboard::Reflect(Engine::TypeBuilder<Springboard>&) {}

KESTRO_TYPE(Trampoline, "Kestro.Application.Generation.Trampoline", Springboard)
void Trampoline::Reflect(Engine::TypeBuilder<Trampoline>&) {}

// Only the x angle counts, so turning the trampoline about y leaves the push direction alone. Its
// length stays about 0.67: at 0 degrees the push is (0, 0.6, 0.3), at 90 degrees (0, -0.3, 0.6).
glm::vec3 Trampoline::GetPushVector(const glm::vec3&) {
  const float angle = glm::radians(transform().eulerAngles().x);
  return glm::angleAxis(angle, glm::vec3(1, 0, 0)) * glm::vec3(0.0f, 0.6f, 0.3f);
}

KESTRO_TYPE(TeslaBase, "Kestro.Application.Generation.TeslaBase", Obstacle)
void TeslaBase::Reflect(Engine::TypeBuilder<TeslaBase>&) {}

KESTRO_TYPE(LaserBase, "Kestro.Application.Generation.LaserBase", Obstacle)
void LaserBase::Reflect(Engine::TypeBuilder<LaserBase>&) {}

}  // namespace Kestro::Application::Generation
