#pragma once
// Scene-object templates under the resource folder "Templates", and the one-off instances made
// from them (not pooled). A template is parsed once per run; its class is the class of the Node
// component on its root. Instances are woken and subscribed when made, and unsubscribed and
// disposed before they are destroyed.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/io/Fwd.h"
#include "framework/scene/Fwd.h"

namespace Kestro::Managers {

// A parsed template with its resource path and its class.
struct TemplateRecord {
  std::string path;                         // "Templates/Cameras/camera.main"
  const Engine::IO::Template* reference = nullptr;
  const Engine::TypeInfo* type = nullptr;   // the class of the Node on its root
};

class TemplatesManager {
 public:
  static constexpr const char* templatesPath = "Templates";

  // Class initialiser: starts the instance list; the pause handlers do nothing.
  static void Initialize();
  static void OnApplicationPaused(bool audio);
  static void OnApplicationResumed();

  // For each path in order, every template of `type` (or a subclass) below "Templates/" + path,
  // in listing order. "" is every template.
  static std::vector<TemplateRecord> GetTemplates(const Engine::TypeInfo& type, const std::vector<std::string>& paths);
  static std::vector<TemplateRecord> GetTemplates(const Engine::TypeInfo& type);
  static std::vector<TemplateRecord> GetTemplates();  // every Node template
  // The template at "Templates/" + path; its root must carry a Node of `type`.
  static TemplateRecord GetTemplate(const Engine::TypeInfo& type, std::string_view path);

  // A fresh copy with the template's name: Create(true), Subscribe(), listed in `instances`.
  static Entities::Node& Instantiate(const TemplateRecord& reference);
  static Entities::Node& Instantiate(const Engine::TypeInfo& type, std::string_view path);
  // The first template of `type` under "Templates"; std::out_of_range when there is none.
  static Entities::Node& Instantiate(const Engine::TypeInfo& type);
  template <class T> static T& Instantiate(const TemplateRecord& r) { return static_cast<T&>(Instantiate(r)); }
  template <class T> static T& Instantiate(std::string_view path) {
    return static_cast<T&>(Instantiate(Engine::TypeOf<T>(), path));
  }
  template <class T> static T& Instantiate() { return static_cast<T&>(Instantiate(Engine::TypeOf<T>())); }

  // Unsubscribe(), Dispose(true), destroy its object, forget it.
  static void DestroyElement(Entities::Node& element);
  static void ClearTemplates(const Engine::TypeInfo& type);
  template <class T> static void ClearTemplates() { ClearTemplates(Engine::TypeOf<T>()); }
  static const std::vector<Entities::Node*>& GetInstances();

  static void ShowElementsInHierarchy() {}
  static void HideElementsInHierarchy() {}

  // Makes a copy of the template in the running world and returns the Node of its class (used by
  // the pools, which do their own bookkeeping).
  static Entities::Node& MakeCopy(const TemplateRecord& reference);
};

}  // namespace Kestro::Managers
