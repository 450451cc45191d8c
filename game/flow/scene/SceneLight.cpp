/*
 * Registers the light node without reflected fields and looks its light component up on each call,
 * keeping no pointer to it.
 */
#include "game/flow/scene/SceneLight.h"

#include "engine/render/Light.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(SceneLight, "Kestro.Application.Entities.SceneLight", Kestro::Entities::Node)

void SceneLight::Reflect(Engine::TypeBuilder<SceneLight>&) {}

Engine::Render::Light* SceneLight::GetLight() const { return GetComponent<Engine::Render::Light>(); }

}  // namespace Kestro::Application::Entities
