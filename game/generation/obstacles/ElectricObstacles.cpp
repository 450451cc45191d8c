/*
 * Makes an obstacle's light flicker, and announces lasers and tesla arcs when they leave their
 * pool. Awake stores the light's starting intensity and Update scales that stored value each time.
 */
#include "game/generation/obstacles/ElectricObstacles.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "game/core/Events.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(FlickeringObstacle, "Kestro.Application.Generation.FlickeringObstacle", Obstacle)
void FlickeringObstacle::Reflect(Engine::TypeBuilder<FlickeringObstacle>& t) { t.field("light", &FlickeringObstacle::light); }

void FlickeringObstacle::Awake() {
  Obstacle::Awake();
  if (!light) light = GetComponentInChildren<Engine::Render::Light>(true);
  // Has to be read before the first Update, which overwrites the light's intensity.
  if (light) startLightIntensity = light->intensity;
}

void FlickeringObstacle::Update() {
  Obstacle::Update();
  // Scaling the stored value, not the present one, keeps the light from fading away: a start of 2
  // stays between 1.4 and 2.
  if (light) light->intensity = startLightIntensity * world().random().Range(0.7f, 1.0f);
}

KESTRO_TYPE(LaserBase, "Kestro.Application.Generation.LaserBase", FlickeringObstacle)
void LaserBase::Reflect(Engine::TypeBuilder<LaserBase>&) {}
void LaserBase::OnCreate() {
  FlickeringObstacle::OnCreate();
  Events::LaserCreated().Call(this);
}

KESTRO_TYPE(TeslaBase, "Kestro.Application.Generation.TeslaBase", FlickeringObstacle)
void TeslaBase::Reflect(Engine::TypeBuilder<TeslaBase>&) {}
void TeslaBase::OnCreate() {
  FlickeringObstacle::OnCreate();
  Events::TeslaCreated().Call(this);
}

}  // namespace Kestro::Application::Generation
