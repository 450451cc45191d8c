/*
 * Keeps the canvas entity and the camera used with it in a slot of the current runtime, so each
 * runtime has its own pair. Initialize must run before the director starts, because the start
 * event is what fills in the camera; until then renderCamera() is null.
 */
#include "framework/scene/CanvasManager.h"

#include "engine/ui/Canvas.h"
#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/core/Subscriber.h"
#include "framework/resources/scenes/CameraManager.h"
#include "framework/scene/Node.h"

namespace Kestro::Managers {

namespace {
struct CanvasState {
  // Plain pointers that this class never deletes.
  Entities::Node* canvas = nullptr;
  Engine::Render::Camera* renderCamera = nullptr;
};
CanvasState& State() { return Runtime::Current().Slot<CanvasState>(); }
}  // namespace

void CanvasManager::Initialize() {
  // Adding to the existing event value keeps the handlers already subscribed.
  Events::DirectorStarted() = Events::DirectorStarted() + Subscriber<>(&CanvasManager::OnDirectorStarted);
}

// The camera is looked up here once, so a later change of main camera is not seen until this runs
// again.
void CanvasManager::OnDirectorStarted() { State().renderCamera = CameraManager::GetEngineCamera(); }

Entities::Node* CanvasManager::canvas() { return State().canvas; }
void CanvasManager::SetCanvas(Entities::Node* node) { State().canvas = node; }
Engine::UI::Canvas* CanvasManager::GetEngineCanvas() {
  // The engine canvas is searched for on each call, not cached, so it follows SetCanvas at once.
  Entities::Node* node = State().canvas;
  return node ? node->GetComponentInChildren<Engine::UI::Canvas>(true) : nullptr;
}
Engine::Render::Camera* CanvasManager::renderCamera() { return State().renderCamera; }

}  // namespace Kestro::Managers

KESTRO_CLASS_INITIALISER("Kestro.Managers.CanvasManager", &Kestro::Managers::CanvasManager::Initialize)
