/*
 * Loads one named scene template from the assets and puts it into a world so that it can be looked
 * at. PlaysTheGame peeks at the template's data, without building anything, to tell whether it
 * hosts one of two component types. Show does the full work: it prepares a read context that turns
 * asset names into objects, loads and instantiates the template, applies a fixed look and adds a
 * camera if the world has none. Impl keeps the assets, the context and the template together,
 * because the context refers to its neighbours by address.
 */
#include "game/SceneView.h"

#include <cctype>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "engine/animation/AnimationAssets.h"
#include "engine/core/Reflection.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/DataError.h"
#include "engine/io/LayerTable.h"
#include "engine/io/ReadContext.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "game/ChestRoomShowcase.h"
#include "game/runners/RunnerSandbox.h"

namespace Kestro {

namespace {

// The resolver answers "none" for a name that has no file (the template then names its own line
// and key); a file that exists but is broken keeps its own error.
template <class Get>
Engine::IO::AssetResolver Resolver(Get get) {
  // The getter is captured by value because the returned function outlives this call. Exceptions
  // other than AssetMissing pass through to the loader.
  return [get](std::string_view name) -> void* {
    try {
      return get(name);
    } catch (const Engine::Render::AssetMissing&) {
      return nullptr;
    }
  };
}

// The name becomes part of a path, so a slash or ".." would let it leave the scene folder.
// "runner-look" passes; "a/b", "a..b" and an empty name do not. The cast to unsigned char matters
// because isalnum is undefined for negative values.
bool IsPlainName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
  return name.find("..") == std::string::npos;
}

// The look of the showcase: mint and coral on a pale sky, the far track fading into it.
constexpr Engine::Color kSky{0.72f, 0.88f, 0.97f, 1.0f};

// endColor has to stay the same colour as the background of the camera that Show adds, or distant
// geometry would fade to a colour that stands out against it.
void SetShowcaseLook(Engine::Render::Renderer& renderer) {
  renderer.ambient.sky = {0.50f, 0.55f, 0.64f};
  renderer.ambient.equator = {0.52f, 0.55f, 0.62f};
  renderer.ambient.ground = {0.40f, 0.38f, 0.44f};
  renderer.SetGlobalVector("fogOffset", {0, 0, 0, 0});
  renderer.SetGlobalVector("fogDistances", {30.0f, 40.0f, 28.0f, 52.0f});
  renderer.SetGlobalColor("startColor", Engine::Color(0.80f, 0.92f, 0.98f, 1.0f));
  renderer.SetGlobalColor("endColor", kSky);
}

}  // namespace

// Members are destroyed in reverse order, so the template goes first, then the context, then the
// layers and assets the context points to. Keep that order when adding a member.
struct SceneView::Impl {
  std::optional<Engine::Render::RenderAssets> assets;
  std::optional<Engine::Animation::AnimationAssets> animations;
  Engine::IO::LayerTable layers;
  Engine::IO::ReadContext context;
  std::optional<Engine::IO::Template> scene;
};

SceneView::SceneView() : impl_(std::make_unique<Impl>()) {}

// A malformed name or a missing template gives false here, whereas Show throws for both.
bool SceneView::PlaysTheGame(const Engine::IO::Resources& resources, const std::string& name) {
  const std::string path = fmt::format("{}/{}", folder, name);
  if (!IsPlainName(name) || !resources.Exists(path)) return false;
  const Engine::IO::DataDocument doc = resources.LoadData(path);
  // Just the root's own component list is searched; components on child objects do not count.
  const Engine::IO::DataNode* components = doc.root.Find("components");
  if (!components || !components->IsSequence()) return false;
  const Engine::TypeInfo& sandbox = Engine::TypeOf<Application::Entities::RunnerSandbox>();
  const Engine::TypeInfo& chestRoom = Engine::TypeOf<Application::Entities::ChestRoomShowcase>();
  // Each entry's key is looked up as a type name. Keys that name no type are skipped, and IsA lets
  // derived types count as well.
  for (const Engine::IO::DataNode& c : components->items)
    for (const Engine::IO::DataMapEntry& e : c.entries)
      if (const Engine::TypeInfo* type = Engine::TypeRegistry::Global().FindAny(e.key);
          type && (type->IsA(sandbox) || type->IsA(chestRoom)))
        return true;
  return false;
}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
SceneView::~SceneView() = default;

Engine::Object& SceneView::Show(Engine::World& world, const Engine::IO::Resources& resources, const std::string& name) {
  if (!IsPlainName(name))
    throw Engine::IO::DataError("", 0, "--scene", fmt::format("'{}' is not a template name (letters, digits, - _ .)", name));
  Impl& d = *impl_;
  // The resolvers below keep a reference to this object, so it has to live in Impl and not in a
  // local.
  d.assets.emplace(resources.root());
  auto& assets = *d.assets;
  d.layers = Engine::IO::LayerTable::FromWorld(world);
  d.context.layers = &d.layers;
  // All resolvers and the transform factory must be registered before the template is loaded. Each
  // pointer is cast to Reflected before it becomes a void*, since a void* may only be turned back
  // into the type it was made from.
  d.context.SetAssetResolver(Engine::TypeOf<Engine::Render::Material>(), Resolver([&assets](std::string_view n) -> void* {
    return static_cast<Engine::Reflected*>(&assets.GetMaterial(n));
  }));
  d.context.SetAssetResolver(Engine::TypeOf<Engine::Render::Mesh>(), Resolver([&assets](std::string_view n) -> void* {
    return static_cast<Engine::Reflected*>(&assets.GetMesh(n));
  }));
  d.context.SetAssetResolver(Engine::TypeOf<Engine::Render::Texture>(), Resolver([&assets](std::string_view n) -> void* {
    return static_cast<Engine::Reflected*>(&assets.GetSprite(n));
  }));
  d.animations.emplace(resources.root());
  // Needs no Resolver wrapper, because a failed lookup comes back as a null pointer, which already
  // means "none".
  d.context.SetAssetResolver(Engine::TypeOf<Engine::Animation::AnimatorController>(),
                             [&animations = *d.animations](std::string_view n) -> void* {
                               auto* controller = animations.FindController(n);
                               return controller ? static_cast<Engine::Reflected*>(controller) : nullptr;
                             });
  // Pairs the key "rectTransform" with its type and a function that makes one, handed over as the
  // Transform base.
  d.context.SetTransformFactory("rectTransform", {&Engine::TypeOf<Engine::UI::RectTransform>(), [] {
                                                    return std::unique_ptr<Engine::Transform>(
                                                        std::make_unique<Engine::UI::RectTransform>());
                                                  }});

  const std::string path = fmt::format("{}/{}", folder, name);
  if (!resources.Exists(path))
    throw Engine::IO::DataError(resources.DisplayName(resources.root() / folder), 0, "--scene",
                                fmt::format("no template named '{}'", name));
  d.scene.emplace(Engine::IO::Template::Load(resources, path, d.context));
  // A world without a renderer skips the look and still gets its objects.
  if (auto* renderer = world.GetSubsystem<Engine::Render::Renderer>()) SetShowcaseLook(*renderer);
  Engine::Object& root = d.scene->Instantiate(world);

  bool hasCamera = false;
  // Runs after Instantiate so that a camera in the template is found, and covers all root objects,
  // so one that was already in the world counts too.
  for (Engine::Object* o : world.RootObjects())
    hasCamera = hasCamera || o->GetComponentInChildren<Engine::Render::Camera>(true) != nullptr;
  if (!hasCamera) {
    // The same view as the showcase's: behind and above the start, looking down the track.
    Engine::Object& cameraObject = world.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<Engine::Render::Camera>();
    camera.backgroundColor = kSky;
    camera.fieldOfView = 55.0f;
    camera.farClipPlane = 200.0f;
    // Pitched down 22 degrees from a height of 6.5, the middle of the view meets y 0 about 16
    // units ahead, near z 7.
    cameraObject.transform().SetPosition({0.0f, 6.5f, -9.0f});
    cameraObject.transform().SetEulerAngles({22.0f, 0.0f, 0.0f});
    addedCamera_ = true;
  }
  return root;
}

}  // namespace Kestro
