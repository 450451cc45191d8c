/*
 * Finds template files by folder, parses each at its first request and builds scene objects from
 * them. Both the listing and the single lookup go through Load, which answers repeated requests
 * from the parsed map. MakeCopy builds a bare copy, which the pools use directly; Instantiate also
 * names, wakes, subscribes and lists it. DestroyElement takes such an instance down again. Records
 * point into the parsed map without owning anything, so they must not outlive the state.
 */
#include "framework/resources/pools/TemplatesManager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/core/Subscriber.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/scene/Node.h"

namespace Kestro::Managers {

namespace {

// `instances` does not own its nodes; their objects are destroyed through the world. Parsed
// templates sit behind unique_ptr, so the pointers held in records stay valid as the map grows.
struct TemplatesState {
  std::vector<Entities::Node*> instances;
  // Parsed once per run, by resource path.
  std::map<std::string, std::unique_ptr<Engine::IO::Template>, std::less<>> parsed;
};

TemplatesState& State() {
  // The read context must outlive the parsed templates, so it is made (and its slot placed) first.
  (void)ResourcesContext::ReadContext();
  return Runtime::Current().Slot<TemplatesState>();
}

// The extension test is case-sensitive, so ".YAML" is refused. Folder names are compared whole: a
// path through "data" is skipped, one through "database" is not.
bool IsTemplateFile(const Engine::IO::ResourceEntry& entry) {
  const std::string ext = entry.file.extension().string();
  if (ext != ".yaml" && ext != ".yml") return false;
  // Data files kept beside templates (the panels' state tables) live in folders named "data".
  for (const auto& part : std::filesystem::path(entry.path))
    if (part == "data") return false;
  return true;
}

TemplateRecord Load(TemplatesState& s, const std::string& path) {
  auto it = s.parsed.find(path);
  if (it == s.parsed.end()) {
    // The map entry is made after parsing succeeds. If Load throws, nothing is stored and the next
    // request parses again.
    auto parsed = std::make_unique<Engine::IO::Template>(
        Engine::IO::Template::Load(ResourcesContext::Resources(), path, ResourcesContext::ReadContext()));
    it = s.parsed.emplace(path, std::move(parsed)).first;
  }
  // The class can be null when the root carries no Node, so callers test it before using it.
  return TemplateRecord{path, it->second.get(), it->second->RootComponent(Engine::TypeOf<Entities::Node>())};
}

// An empty path gives "Templates", and "Cameras" gives "Templates/Cameras". GetTemplate uses the
// same rule to name a single template.
std::string Folder(std::string_view path) {
  std::string folder = TemplatesManager::templatesPath;
  if (!path.empty()) folder += "/" + std::string(path);
  return folder;
}

}  // namespace

void TemplatesManager::Initialize() {
  // Forgets the instances without destroying them. The parsed templates are kept, so records
  // already held by pools still point to live data.
  State().instances.clear();
  Events::ApplicationPaused() = Events::ApplicationPaused() + Subscriber<bool>(&TemplatesManager::OnApplicationPaused);
  Events::ApplicationResumed() = Events::ApplicationResumed() + Subscriber<>(&TemplatesManager::OnApplicationResumed);
}

void TemplatesManager::OnApplicationPaused(bool) {}
void TemplatesManager::OnApplicationResumed() {}

std::vector<TemplateRecord> TemplatesManager::GetTemplates(const Engine::TypeInfo& type,
                                                           const std::vector<std::string>& paths) {
  TemplatesState& s = State();
  std::vector<TemplateRecord> found;
  // Overlapping paths are not merged: {"", "Cameras"} returns the templates below
  // "Templates/Cameras" twice.
  for (const std::string& path : paths)
    for (const Engine::IO::ResourceEntry& entry : ResourcesContext::Resources().List(Folder(path), true)) {
      if (!IsTemplateFile(entry)) continue;
      // The class is known after parsing, so every template file in the folder is parsed, even
      // those the type test then drops.
      TemplateRecord record = Load(s, entry.path);
      if (record.type && record.type->IsA(type)) found.push_back(record);
    }
  return found;
}

std::vector<TemplateRecord> TemplatesManager::GetTemplates(const Engine::TypeInfo& type) {
  return GetTemplates(type, {""});
}
std::vector<TemplateRecord> TemplatesManager::GetTemplates() { return GetTemplates(Engine::TypeOf<Entities::Node>()); }

TemplateRecord TemplatesManager::GetTemplate(const Engine::TypeInfo& type, std::string_view path) {
  TemplateRecord record = Load(State(), Folder(path));
  if (!record.type || !record.type->IsA(type))
    throw std::invalid_argument("Template " + record.path + " has no " + type.fullName + " on its root");
  return record;
}

Entities::Node& TemplatesManager::MakeCopy(const TemplateRecord& reference) {
  Engine::Object& root = reference.reference->Instantiate(Runtime::Current().world());
  // dynamic_cast passes a null pointer through, so the one check below covers both a missing
  // component and one that is not a Node. reference.type must not be null here.
  auto* node = dynamic_cast<Entities::Node*>(root.GetComponent(*reference.type));
  if (!node) throw std::logic_error("Template " + reference.path + " made no " + reference.type->fullName);
  return *node;
}

Entities::Node& TemplatesManager::Instantiate(const TemplateRecord& reference) {
  TemplatesState& s = State();
  Entities::Node& node = MakeCopy(reference);
  // Instances are built anew rather than copied, so no "(Clone)" suffix ever needs removing.
  node.SetName(reference.reference->name());
  // Waking comes before subscribing, the same order as in Pool::Create.
  node.Create(true);
  node.Subscribe();
  node.HideInHierarchy();
  s.instances.push_back(&node);
  return node;
}

Entities::Node& TemplatesManager::Instantiate(const Engine::TypeInfo& type, std::string_view path) {
  return Instantiate(GetTemplate(type, path));
}

Entities::Node& TemplatesManager::Instantiate(const Engine::TypeInfo& type) {
  // Lists and parses every template under "Templates" to use the first match, so the choice
  // follows listing order. The overload with a path loads just one.
  const std::vector<TemplateRecord> found = GetTemplates(type);
  if (found.empty()) throw std::out_of_range("There is no template of type " + type.fullName);
  return Instantiate(found.front());
}

void TemplatesManager::DestroyElement(Entities::Node& element) {
  element.Unsubscribe();
  element.Dispose(true);
  Runtime::Current().world().Destroy(element.object());
  // The erase compares addresses and does not read the node, which may be gone after Destroy. A
  // node that is not in the list removes nothing.
  std::erase(State().instances, &element);
}

void TemplatesManager::ClearTemplates(const Engine::TypeInfo& type) {
  // Works on a copy, because DestroyElement erases from the live list and would upset a loop over
  // it. Pooled nodes are untouched, as MakeCopy does not list them.
  const std::vector<Entities::Node*> instances = State().instances;
  for (Entities::Node* node : instances)
    if (node->GetType().IsA(type)) DestroyElement(*node);
}

// This is the live list, which Instantiate and DestroyElement change; a caller that does either
// while looping needs its own copy.
const std::vector<Entities::Node*>& TemplatesManager::GetInstances() { return State().instances; }

}  // namespace Kestro::Managers

KESTRO_CLASS_INITIALISER("Kestro.Managers.TemplatesManager", &Kestro::Managers::TemplatesManager::Initialize)
