/*
 * Places template instances in the scene in a fixed order and hands the camera and canvas to their
 * managers. Initialize hooks OnApplicationLoaded and, when the Director asks for it, runs the base
 * steps at once: camera, canvas, the "Misc" folder, then presentations. Presentations come after
 * the canvas because they are parented to the one CanvasManager holds by then. Their order comes
 * from GetOrderInParent, which reads the template text before any of them is instantiated.
 */
#include "framework/resources/scenes/ScenesManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/io/DataNode.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/ui/Canvas.h"
#include "framework/core/BootTable.h"
#include "framework/core/Director.h"
#include "framework/core/Runtime.h"
#include "framework/core/Events.h"
#include "framework/core/Subscriber.h"
#include "framework/resources/scenes/CameraManager.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/scene/CanvasManager.h"
#include "framework/scene/Node.h"

namespace Kestro::Managers {

namespace {
constexpr const char* orderField = "orderInParent";

struct ScenesState {
  const Engine::TypeInfo* presentationBase = nullptr;
};

// Reads the class default by creating a throwaway instance and taking the field from it. The
// result is 0 when the class has no such field, the field is not an Int, or the type has no create
// function.
int FieldDefault(const Engine::TypeInfo& type) {
  const Engine::FieldInfo* field = type.FindField(orderField);
  if (!field || !field->valueType || field->valueType->kind != Engine::ValueKind::Int || !type.create) return 0;
  std::unique_ptr<Engine::Reflected> probe = type.create();
  return static_cast<int>(field->valueType->intGet(field->address(probe.get())));
}
}  // namespace

void ScenesManager::SetPresentationBase(const Engine::TypeInfo* base) {
  Runtime::Current().Slot<ScenesState>().presentationBase = base;
}

const Engine::TypeInfo* ScenesManager::GetPresentationBase() {
  // Looked up again at each call, so a type registered later is still found; a base set for the
  // run wins over the name.
  if (const Engine::TypeInfo* set = Runtime::Current().Slot<ScenesState>().presentationBase) return set;
  return Engine::TypeRegistry::Global().Find(presentationTypeName);
}

void ScenesManager::Initialize() {
  // Adds to the handlers already there; assigning the subscriber alone would drop them. The hook
  // is made whatever the Director answers below.
  Events::ApplicationLoaded() = Events::ApplicationLoaded() + Subscriber<>(&ScenesManager::OnApplicationLoaded);
  if (Director::IsDefaultInitialisationNeeded()) InstantiateBaseSceneTemplates();
}

void ScenesManager::InstantiateBaseSceneTemplates() {
  InstantiateCamera();
  InstantiateCanvas();
  InstantiateTemplates("Misc");
  InstantiatePresentations();
}

void ScenesManager::InstantiateCamera() {
  CameraManager::SetCamera(&TemplatesManager::Instantiate(Engine::TypeOf<Entities::Node>(), mainCameraPath));
}

void ScenesManager::InstantiateCanvas() {
  // Stops at the first match, so listing order decides between several canvas templates. Having
  // none is an error, since the presentations need this parent.
  for (const TemplateRecord& record : TemplatesManager::GetTemplates())
    if (record.reference->RootComponent(Engine::TypeOf<Engine::UI::Canvas>())) {
      CanvasManager::SetCanvas(&TemplatesManager::Instantiate(record));
      return;
    }
  throw std::runtime_error("There is no canvas template under Templates");
}

void ScenesManager::InstantiateTemplates(const std::string& folder) {
  for (const TemplateRecord& record : TemplatesManager::GetTemplates(Engine::TypeOf<Entities::Node>(), {folder}))
    TemplatesManager::Instantiate(record);
}

int ScenesManager::GetOrderInParent(const TemplateRecord& presentation) {
  const Engine::TypeInfo* base = GetPresentationBase();
  int order = FieldDefault(*presentation.type);
  // Read from the template text: the value sits on the root's presentation component.
  const Engine::IO::DataDocument doc = ResourcesContext::Resources().LoadYaml(presentation.path);
  const Engine::IO::DataNode* components = doc.root.Find("components");
  if (!components || !components->IsSequence()) return order;
  for (const Engine::IO::DataNode& item : components->items) {
    // A component is written as a map with one key, its class name, whose value holds the fields;
    // other shapes are passed over. With `orderInParent: 5` under a presentation class, the result
    // is 5 whatever the class default.
    if (!item.IsMap() || item.entries.size() != 1) continue;
    const Engine::TypeInfo* type = Engine::TypeRegistry::Global().FindAny(item.entries.front().key);
    if (!type || !base || !type->IsA(*base)) continue;
    if (const Engine::IO::DataNode* value = item.entries.front().value.Find(orderField); value && value->IsScalar()) {
      try {
        order = std::stoi(value->text);
      } catch (const std::exception&) {
        // The template reader already refused a value that is no integer; keep the default.
      }
    }
    // The first presentation component decides, even when it writes no order and the default
    // stands.
    break;
  }
  return order;
}

std::vector<TemplateRecord> ScenesManager::GetOrderedPresentations() {
  const Engine::TypeInfo* base = GetPresentationBase();
  if (!base) return {};
  std::vector<std::pair<int, TemplateRecord>> keyed;
  for (const TemplateRecord& record : TemplatesManager::GetTemplates(*base))
    keyed.emplace_back(GetOrderInParent(record), record);
  // The sort must be stable so that equal orders keep their listing order: A=2, B=0, C=2 becomes
  // B, A, C.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TemplateRecord> ordered;
  for (auto& k : keyed) ordered.push_back(std::move(k.second));
  return ordered;
}

void ScenesManager::InstantiatePresentations() {
  Entities::Node* canvas = CanvasManager::canvas();
  for (const TemplateRecord& record : GetOrderedPresentations()) {
    Entities::Node& presentation = TemplatesManager::Instantiate(record);
    presentation.SetParent(canvas, false);
  }
}

void ScenesManager::OnApplicationLoaded() { InstantiateTemplates("Auto"); }

void ScenesManager::CreateCameraStack() {
  CameraManager::SetUI(&TemplatesManager::Instantiate(Engine::TypeOf<Entities::Node>(), uiCameraPath));
}

}  // namespace Kestro::Managers

KESTRO_CLASS_INITIALISER("Kestro.Managers.ScenesManager", &Kestro::Managers::ScenesManager::Initialize)
