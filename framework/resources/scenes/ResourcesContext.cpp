/*
 * Makes and owns the asset objects of a run, each built when first asked for and held in one
 * ResourcesState on the Runtime. Resources settles the folder, RenderAssets and AnimationAssets
 * take its root, and ReadContext ties them to the layer table so that template readers can turn
 * names into assets. Call SetRoot before the others, since it discards what they have built.
 */
#include "framework/resources/scenes/ResourcesContext.h"

#include <memory>
#include <optional>

#include "engine/animation/AnimationAssets.h"
#include "engine/core/World.h"
#include "engine/io/LayerTable.h"
#include "engine/io/ReadContext.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Runtime.h"

namespace Kestro::Managers {

namespace {

struct ResourcesState {
  std::unique_ptr<Engine::IO::Resources> resources;
  std::unique_ptr<Engine::Render::RenderAssets> renderAssets;
  std::unique_ptr<Engine::Animation::AnimationAssets> animationAssets;
  std::unique_ptr<Engine::IO::LayerTable> layers;
  // Holds a raw pointer to the table in `layers`, so the two must be replaced together.
  std::unique_ptr<Engine::IO::ReadContext> readContext;
};

ResourcesState& State() { return Runtime::Current().Slot<ResourcesState>(); }

// Resolvers answer "none" for a missing name; the template reader then names the file and key.
template <class T, class Get>
Engine::IO::AssetResolver Resolver(Get get) {
  return [get](std::string_view name) -> void* {
    try {
      // Readers take the void* as the address of the Reflected base, so the cast has to come
      // before the conversion; the two addresses can differ in a class with several bases.
      return static_cast<Engine::Reflected*>(&get(ResourcesContext::RenderAssets(), name));
    } catch (const std::exception&) {
      // Any standard exception counts as a missing asset here, a failed load included.
      return nullptr;
    }
  };
}

}  // namespace

void ResourcesContext::SetRoot(const std::filesystem::path& root) {
  ResourcesState& s = State();
  // Destroys the held objects, so references returned from them earlier end here. Indexes built by
  // the asset managers are separate state and are not rebuilt.
  s = ResourcesState{};
  s.resources = std::make_unique<Engine::IO::Resources>(root);
}

Engine::IO::Resources& ResourcesContext::Resources() {
  ResourcesState& s = State();
  if (s.resources) return *s.resources;
  // The application may give the world its asset folder; otherwise the default one.
  if (auto* shared = Runtime::Current().world().GetSubsystem<Engine::IO::Resources>()) return *shared;
  // Stored, so the default folder stays in use even if the world gains a Resources subsystem
  // later.
  s.resources = std::make_unique<Engine::IO::Resources>();
  return *s.resources;
}

Engine::Render::RenderAssets& ResourcesContext::RenderAssets() {
  ResourcesState& s = State();
  if (!s.renderAssets) s.renderAssets = std::make_unique<Engine::Render::RenderAssets>(Resources().root());
  return *s.renderAssets;
}

Engine::Animation::AnimationAssets& ResourcesContext::AnimationAssets() {
  ResourcesState& s = State();
  if (!s.animationAssets) s.animationAssets = std::make_unique<Engine::Animation::AnimationAssets>(Resources().root());
  return *s.animationAssets;
}

const Engine::IO::ReadContext& ResourcesContext::ReadContext() {
  ResourcesState& s = State();
  if (s.readContext) return *s.readContext;
  Engine::IO::Resources& resources = Resources();
  // The layer table names the layers of templates and of the world ("UI", "Ground", ...).
  s.layers = std::make_unique<Engine::IO::LayerTable>(
      resources.Exists("Settings/layers") ? Engine::IO::LayerTable::Load(resources)
                                          : Engine::IO::LayerTable::FromWorld(Runtime::Current().world()));
  // The same table goes to the world and to the read context, so a layer name means the same in
  // both.
  s.layers->ApplyTo(Runtime::Current().world());
  auto context = std::make_unique<Engine::IO::ReadContext>();
  context->layers = s.layers.get();
  namespace R = Engine::Render;
  // The lambdas hold no asset object; RenderAssets is fetched at each lookup, so registering them
  // loads nothing.
  context->SetAssetResolver(Engine::TypeOf<R::Material>(), Resolver<R::Material>([](R::RenderAssets& a, std::string_view n) -> R::Material& { return a.GetMaterial(n); }));
  context->SetAssetResolver(Engine::TypeOf<R::Mesh>(), Resolver<R::Mesh>([](R::RenderAssets& a, std::string_view n) -> R::Mesh& { return a.GetMesh(n); }));
  context->SetAssetResolver(Engine::TypeOf<R::Texture>(), Resolver<R::Texture>([](R::RenderAssets& a, std::string_view n) -> R::Texture& { return a.GetSprite(n); }));
  // A missing controller is "none" (the template names file and key); a broken one keeps its error.
  context->SetAssetResolver(Engine::TypeOf<Engine::Animation::AnimatorController>(), [](std::string_view n) -> void* {
    auto* controller = ResourcesContext::AnimationAssets().FindController(n);
    return controller ? static_cast<Engine::Reflected*>(controller) : nullptr;
  });
  context->SetTransformFactory(
      "rectTransform", Engine::IO::TransformFactory{&Engine::TypeOf<Engine::UI::RectTransform>(),
                                                    [] { return std::make_unique<Engine::UI::RectTransform>(); }});
  // Stored last: if the layer table fails to load, `readContext` is still empty and the next call
  // starts again from the top.
  s.readContext = std::move(context);
  return *s.readContext;
}

}  // namespace Kestro::Managers
