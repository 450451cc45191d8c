/*
 * Checks for Escape on each framework Update and raises EscapeButtonClicked when the key goes
 * down.
 */
#include "game/flow/InputManager.h"

#include "engine/core/World.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "game/core/Events.h"

namespace Kestro::Application::Managers {

void InputManager::Initialize() { Kestro::Events::Update() += Subscriber(&InputManager::DetectInputs); }

void InputManager::DetectInputs() {
  if (Runtime::Current().world().input().GetKeyDown(Engine::Key::Escape)) Events::EscapeButtonClicked().Call();
}

}  // namespace Kestro::Application::Managers

// Initialize is registered under bootKey rather than called here; until it runs, DetectInputs is
// not subscribed.
KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::InputManager::bootKey,
                         &Kestro::Application::Managers::InputManager::Initialize)
