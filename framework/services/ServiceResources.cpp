/*
 * Resolves the generated and asset folders, kept in a slot of the current Runtime, and searches
 * them for YAML. LoadYaml asks Roots afresh and opens a Resources over each folder on every call,
 * so a SetRoots takes effect from the next load. SetRoots replaces both folders together, and an
 * empty one is then skipped, not replaced by its default.
 */
#include "framework/services/ServiceResources.h"

#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "framework/core/Runtime.h"
#include "framework/resources/settings/SettingsManager.h"

namespace Kestro::Services {

namespace {

struct RootsSlot {
  bool set = false;
  ServiceResourceRoots roots;
};

}  // namespace

std::filesystem::path ServiceResources::DefaultGeneratedRoot() {
#ifdef KESTRO_GENERATED_ASSETS_DIR
  return KESTRO_GENERATED_ASSETS_DIR;
#else
  return {};
#endif
}

ServiceResourceRoots ServiceResources::Roots() {
  Runtime& runtime = Runtime::Current();
  const auto& slot = runtime.Slot<RootsSlot>();
  if (slot.set) return slot.roots;
  if (const auto* resources = runtime.world().GetSubsystem<Engine::IO::Resources>())
    return {resources->root(), DefaultGeneratedRoot()};
  return {Managers::SettingsManager::GetResources().root(), DefaultGeneratedRoot()};
}

void ServiceResources::SetRoots(ServiceResourceRoots roots) {
  auto& slot = Runtime::Current().Slot<RootsSlot>();
  slot.roots = std::move(roots);
  slot.set = true;
}

std::optional<Engine::IO::DataDocument> ServiceResources::LoadYaml(std::string_view path) {
  const ServiceResourceRoots roots = Roots();
  // The first folder that has the path supplies the whole document; a generated file hides the
  // asset of the same path and nothing is merged.
  for (const auto& root : {roots.generated, roots.assets}) {
    if (root.empty() || !std::filesystem::is_directory(root)) continue;
    const Engine::IO::Resources resources(root);
    if (resources.TryFind(path)) return resources.LoadYaml(path);
  }
  return std::nullopt;
}

}  // namespace Kestro::Services
