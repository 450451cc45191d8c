/*
 * Keeps the screen hole's radius and passes it to the renderer and to the camera's hole effect.
 * The value lives in the current Runtime's manager state, not in a static variable, and Initialize
 * resets it to fully open at boot.
 */
#include "game/runners/effects/ShaderManager.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/CameraManager.h"
#include "framework/scene/Node.h"
#include "game/flow/StatesManager.h"
#include "game/generation/world/ColorSchemeManager.h"
#include "game/runners/effects/ScreenHole.h"

namespace Kestro::Application::Managers {

namespace {
struct ShaderState {
  float holeRadius = 1.0f;
};
ShaderState& Slot() { return Runtime::Current().ManagerState<ShaderState>(ShaderManager::bootKey); }
}  // namespace

void ShaderManager::Initialize() {
  Slot();
  if (StatesManager::currentState() == StatesManager::State::Store) ColorSchemeManager::SetStoreLights();
  holeRadius(1.0f);
}

void ShaderManager::holeRadius(float value) {
  // Stored first and regardless of what exists yet. If 0.4 is set while there is no camera, a
  // ScreenHoleEffect that wakes later reads 0.4 through GetHoleRadius and enables itself.
  Slot().holeRadius = value;
  Engine::World& world = Runtime::Current().world();
  if (auto* renderer = world.GetSubsystem<Engine::Render::Renderer>()) renderer->SetGlobalFloat(holeRadiusName, value);
  if (Kestro::Entities::Node* camera = Kestro::Managers::CameraManager::camera())
    if (auto* effect = camera->GetComponentInChildren<Entities::ScreenHoleEffect>(true)) effect->SetEnabled(value < 1.0f);
}

float ShaderManager::GetHoleRadius() { return Slot().holeRadius; }

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::ShaderManager::bootKey,
                         &Kestro::Application::Managers::ShaderManager::Initialize)
