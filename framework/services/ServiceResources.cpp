#include "framework/services/ServiceResources.h"

#include "engine/io/Resources.h"
#include "framework/core/Runtime.h"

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

ServiceResourceRoots& ServiceResources::Roots() {
  auto& slot = Runtime::Current().Slot<RootsSlot>();
  if (!slot.set) {
    slot.roots = {Engine::IO::Resources::DefaultRoot(), DefaultGeneratedRoot()};
    slot.set = true;
  }
  return slot.roots;
}

void ServiceResources::SetRoots(ServiceResourceRoots roots) {
  auto& slot = Runtime::Current().Slot<RootsSlot>();
  slot.roots = std::move(roots);
  slot.set = true;
}

std::optional<Engine::IO::DataDocument> ServiceResources::LoadYaml(std::string_view path) {
  const ServiceResourceRoots& roots = Roots();
  for (const auto& root : {roots.generated, roots.assets}) {
    if (root.empty() || !std::filesystem::is_directory(root)) continue;
    const Engine::IO::Resources resources(root);
    if (resources.TryFind(path)) return resources.LoadYaml(path);
  }
  return std::nullopt;
}

}  // namespace Kestro::Services
