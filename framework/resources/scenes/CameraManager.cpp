/*
 * Keeps two raw node pointers in one CameraState slot of the current Runtime, so the static
 * setters and getters share state without a CameraManager object. Setting a node neither copies
 * nor owns it.
 */
#include "framework/resources/scenes/CameraManager.h"

#include "engine/render/Camera.h"
#include "framework/core/Runtime.h"
#include "framework/scene/Node.h"

namespace Kestro::Managers {

namespace {
struct CameraState {
  Entities::Node* camera = nullptr;
  Entities::Node* ui = nullptr;
};
CameraState& State() { return Runtime::Current().Slot<CameraState>(); }
}  // namespace

Entities::Node* CameraManager::camera() { return State().camera; }
Entities::Node* CameraManager::ui() { return State().ui; }
void CameraManager::SetCamera(Entities::Node* node) { State().camera = node; }
void CameraManager::SetUI(Entities::Node* node) { State().ui = node; }
// The component is searched for on each call and not cached, so a new SetCamera takes effect at
// once.
Engine::Render::Camera* CameraManager::GetEngineCamera() {
  Entities::Node* node = State().camera;
  return node ? node->GetComponentInChildren<Engine::Render::Camera>(true) : nullptr;
}

}  // namespace Kestro::Managers
