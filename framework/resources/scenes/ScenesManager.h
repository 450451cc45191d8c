#pragma once
// Builds the single scene from templates: the main camera, the user-interface canvas, the
// objects of "Misc" and every presentation (ordered under the canvas by `orderInParent`), then,
// once the application has loaded, the objects of "Auto". Everything goes through the templates
// manager, so every instance is woken, subscribed and listed.
//
// Presentations are the templates whose class derives from the type registered as
// "Kestro.Entities.Presentation" (or the base a run sets with SetPresentationBase); while there is
// no such type there are none.
#include <string>
#include <vector>

#include "framework/resources/pools/TemplatesManager.h"

namespace Kestro::Managers {

class ScenesManager {
 public:
  static constexpr const char* presentationTypeName = "Kestro.Entities.Presentation";
  static constexpr const char* mainCameraPath = "Cameras/camera.main";
  static constexpr const char* uiCameraPath = "Cameras/camera.ui";

  // Class initialiser: OnApplicationLoaded on ApplicationLoaded; the base scene objects when the
  // application started from its first scene.
  static void Initialize();
  static void InstantiateBaseSceneTemplates();
  static void InstantiateCamera();
  // The first template whose root carries an engine canvas.
  static void InstantiateCanvas();
  static void InstantiateTemplates(const std::string& folder);
  static void InstantiatePresentations();
  static void OnApplicationLoaded();
  // "Cameras/camera.ui" into CameraManager::ui; nothing calls it (our renderer has no camera
  // overlay stack, so the user-interface camera simply draws after the main one by its depth).
  static void CreateCameraStack();

  // The base class of presentation templates for this run; nullptr: the type registered by name.
  static void SetPresentationBase(const Engine::TypeInfo* base);
  static const Engine::TypeInfo* GetPresentationBase();
  // The presentation templates in placement order: by `orderInParent`, listing order for equals.
  static std::vector<TemplateRecord> GetOrderedPresentations();
  // The template's `orderInParent`: as written on its presentation component, else the class default.
  static int GetOrderInParent(const TemplateRecord& presentation);
};

}  // namespace Kestro::Managers
