#pragma once
// A small scene that shows off the renderer in the game's look: a bevelled track receding into
// fog, runners and obstacles casting shadows, coins, a dust burst and a trail. Tools, tests and
// benchmarks build it; it owns the meshes and materials it makes.
#include <memory>
#include <vector>

#include "engine/render/Fwd.h"

namespace Engine {
class World;
class Object;
}  // namespace Engine

namespace Engine::Render {

struct ShowcaseOptions {
  int trackPieces = 14;
  int extraBoxes = 16;  // decoration blocks beside the track (benchmarks add more for draw calls)
  bool effects = true; // the particle burst and the trail
};

class Showcase {
 public:
  Showcase();
  ~Showcase();
  // Builds the scene in the world and sets the renderer's ambient and fog (when it has one).
  void Build(World& world, const ShowcaseOptions& options = {});

  Camera* camera = nullptr;
  Light* sun = nullptr;
  ParticleSystem* burst = nullptr;
  TrailRenderer* trail = nullptr;
  Object* trailHead = nullptr;

 private:
  Material& AddMaterial(const char* name, float r, float g, float b, float a = 1.0f);
  Mesh& AddMesh(std::unique_ptr<Mesh> mesh);

  std::vector<std::unique_ptr<Mesh>> meshes_;
  std::vector<std::unique_ptr<Material>> materials_;
  std::vector<std::unique_ptr<Texture>> textures_;
};

}  // namespace Engine::Render
