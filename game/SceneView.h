#pragma once
// `kestro --scene NAME`: shows the template "Templates/Showcase/NAME" instead of the game. The
// template is read with the render assets (materials, meshes and sprites by name) and the layout
// rectangle block ("rectTransform:") available, then built once; a scene without a camera gets
// one. It owns what the built objects point at, so it must outlive the world's objects.
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class World;
class Object;
}  // namespace Engine
namespace Engine::IO {
class Resources;
}

namespace Kestro {

class SceneView {
 public:
  static constexpr const char* folder = "Templates/Showcase";

  SceneView();
  ~SceneView();
  SceneView(const SceneView&) = delete;
  SceneView& operator=(const SceneView&) = delete;

  // Loads and builds the template. Bad data throws Engine::IO::DataError (file, line, key) or
  // Engine::Render::AssetError (the asset file's own error).
  Engine::Object& Show(Engine::World& world, const Engine::IO::Resources& resources, const std::string& name);

  bool addedCamera() const { return addedCamera_; }

  // Whether the template is played on the running game (its root carries the runner sandbox):
  // the game is then booted first and the template built into it.
  static bool PlaysTheGame(const Engine::IO::Resources& resources, const std::string& name);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool addedCamera_ = false;
};

}  // namespace Kestro
