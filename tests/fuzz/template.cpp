// Templates: read (objects, components, fields, references, layers, transform blocks) and, when
// they read, instantiated into a world and destroyed again. Asset names resolve to one stand-in
// of each kind.
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/DataError.h"
#include "engine/io/LayerTable.h"
#include "engine/io/ReadContext.h"
#include "engine/io/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Runtime.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

struct Context {
  Engine::IO::LayerTable layers;
  Engine::IO::ReadContext read;
  Engine::Render::Material material;
  Engine::Render::Mesh mesh;
  std::unique_ptr<Engine::Render::Texture> texture;

  Context() {
    layers.Set(0, "Default");
    layers.Set(5, "UI");
    layers.Set(8, "Ground");
    read.layers = &layers;
    texture = std::make_unique<Engine::Render::Texture>(Engine::Render::Image(2, 2), "white");
    const auto known = [](void* asset) {
      return [asset](std::string_view name) -> void* { return name == "missing" ? nullptr : asset; };
    };
    read.SetAssetResolver(Engine::TypeOf<Engine::Render::Material>(), known(static_cast<Engine::Reflected*>(&material)));
    read.SetAssetResolver(Engine::TypeOf<Engine::Render::Mesh>(), known(static_cast<Engine::Reflected*>(&mesh)));
    read.SetAssetResolver(Engine::TypeOf<Engine::Render::Texture>(), known(static_cast<Engine::Reflected*>(texture.get())));
    read.SetTransformFactory("rectTransform", {&Engine::TypeOf<Engine::UI::RectTransform>(), [] {
                                                 return std::unique_ptr<Engine::Transform>(std::make_unique<Engine::UI::RectTransform>());
                                               }});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Context context;
  static Kestro::Runtime* runtime = new Kestro::Runtime();
  std::optional<Engine::IO::Template> t;
  try {
    t.emplace(Engine::IO::Template::Read(Engine::IO::ParseYaml(Kestro::Fuzz::Text(data, size), "fuzz.yaml"), context.read));
  } catch (const Engine::IO::DataError&) {
    return 0;
  }
  Engine::World& world = runtime->world();
  try {
    Engine::Object& root = t->Instantiate(world);
    world.DestroyImmediate(root);
  } catch (const std::runtime_error&) {
    // A component's Awake may refuse its fields (a sprite name with no sprite); the tree is gone.
  }
  return 0;
}
