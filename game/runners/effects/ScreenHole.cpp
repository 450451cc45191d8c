/*
 * Draws the screen hole through a material that Awake takes from the template or finds by name.
 * Awake also switches the effect on or off by the radius ShaderManager holds at that moment; later
 * changes come from ShaderManager itself. LateUpdate passes on the hole's centre.
 */
#include "game/runners/effects/ScreenHole.h"

#include "engine/render/Material.h"
#include "framework/resources/scenes/MaterialsManager.h"
#include "game/runners/effects/ShaderManager.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(ScreenHole, "Kestro.Application.Entities.ScreenHole", Engine::Behaviour)
void ScreenHole::Reflect(Engine::TypeBuilder<ScreenHole>& t) { t.field("position", &ScreenHole::position); }

KESTRO_TYPE(ScreenHoleEffect, "Kestro.Application.Entities.ScreenHoleEffect", Engine::Render::PostEffect)
void ScreenHoleEffect::Reflect(Engine::TypeBuilder<ScreenHoleEffect>& t) { t.field("shader", &ScreenHoleEffect::shader); }

void ScreenHoleEffect::Awake() {
  PostEffect::Awake();
  if (!shader) {
    try {
      shader = &Kestro::Managers::MaterialsManager::GetMaterialByName(shaderName);
    } catch (const std::exception&) {
      shader = nullptr;  // without its material the effect draws nothing
    }
  }
  // Hands the material to the base effect; when it is null, LateUpdate skips its work as well.
  material = shader;
  // Off while the hole is fully open: the lens then draws straight to the screen.
  SetEnabled(Managers::ShaderManager::GetHoleRadius() < 1.0f);
}

void ScreenHoleEffect::LateUpdate() {
  if (!material) return;
  // Read anew on each update, so moving the hole takes effect at once; without a ScreenHole on
  // this object the centre is the middle of the screen.
  const ScreenHole* settings = GetComponent<ScreenHole>();
  const glm::vec2 center = settings ? settings->position : glm::vec2(0.5f);
  material->SetVector("_Center", glm::vec4(center, 0.0f, 0.0f));
}

}  // namespace Kestro::Application::Entities
