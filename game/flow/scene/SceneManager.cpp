/*
 * Creates the input control and the light from their templates and hands out pointers to them.
 * Initialize only subscribes; the work waits for ApplicationLoaded, so light() and control()
 * return null until then. Both pointers sit in the current Runtime's state and don't own what they
 * point to.
 */
#include "game/flow/scene/SceneManager.h"

#include "engine/core/Transform.h"
#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/TemplatesManager.h"
#include "framework/scene/CanvasManager.h"
#include "game/flow/Control.h"
#include "game/flow/scene/SceneLight.h"

namespace Kestro::Application::Managers {

namespace {
struct SceneManagerState {
  Entities::SceneLight* light = nullptr;
  Entities::Control* control = nullptr;
};
SceneManagerState& Slot() {
  return Runtime::Current().ManagerState<SceneManagerState>(SceneManager::bootKey);
}
}  // namespace

void SceneManager::Initialize() {
  Slot();
  Kestro::Events::ApplicationLoaded() += Subscriber(&SceneManager::OnApplicationLoaded);
}

void SceneManager::OnApplicationLoaded() {
  SceneManagerState& s = Slot();
  using Kestro::Managers::TemplatesManager;
  s.control = &TemplatesManager::Instantiate<Entities::Control>(controlTemplatePath);
  // Without a canvas the control is still made and kept, but it gets no parent here.
  if (Kestro::Entities::Node* canvas = Kestro::Managers::CanvasManager::canvas()) {
    s.control->SetParent(canvas, false);
    s.control->transform().SetAsFirstSibling();
  }
  s.light = &TemplatesManager::Instantiate<Entities::SceneLight>(lightTemplatePath);
}

Entities::SceneLight* SceneManager::light() { return Slot().light; }
Entities::Control* SceneManager::control() { return Slot().control; }

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::SceneManager::bootKey,
                         &Kestro::Application::Managers::SceneManager::Initialize)
