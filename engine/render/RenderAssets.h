#pragma once
// Loads and keeps the rendering assets under a resource root (the assets/ folder). Names are
// written without extension, as the game writes them. Every asset is loaded once and lives as
// long as this object; renderers point at them.
//
// Materials — Materials/<name>.yaml:
//   shader: Lit              # Lit | Unlit | Particles | Sprite | ScreenHole
//   renderQueue: 2000        # optional; 2500 and above draws in the transparent pass
//   cull: back               # back | off
//   blend: alpha             # alpha | additive (transparent pass)
//   properties:
//     _BaseColor: [0.45, 0.82, 0.66, 1]   # 1 number: a float; 2-4 numbers or "#rrggbb[aa]": a vector
//     _BaseMap: { texture: circle }        # a sprite name (see Sprites)
//
// Meshes — Models/<name>.obj (a plain OBJ file), or Models/<name>.yaml naming a recipe:
//   recipe: bevel-box        # box | bevel-box | cylinder | sphere | capsule | plane | quad | pole
//   size: [6, 1, 7.6]        # box, bevel-box (3), plane, quad (2)
//   bevel: 0.18              # bevel-box; also topTint, sideTint
//   radius: 0.5              # cylinder, sphere, capsule, pole
//   height: 2                # cylinder, capsule;  length: 4 (pole)
//   sides: 12 / rings: 6 / segments: 10 / divisions: 1 / bones: 4
//   color: [1, 1, 1, 1]      # tints the vertex colours
//   stripes: 3  stripeColor: [1, 0, 0]  tipColor: [0, 0, 1]  tipLength: 0.3   # pole: painted bands
//   position: [0, 0, 0]      # offset, and rotation: [x, y, z] degrees (z, then x, then y)
// or several such parts joined into one mesh:
//   parts:
//     - { recipe: capsule, radius: 0.4, height: 1.5, position: [0, 0.75, 0] }
//     - { recipe: sphere, radius: 0.3, position: [0, 1.8, 0] }
// A bare recipe name with no file ("box", "sphere", ...) gives that recipe with its defaults.
//
// Sprites — Sprites/<name>.png, or Sprites/<name>.yaml naming a recipe:
//   recipe: rounded-rect     # white-square | circle | soft-circle | ring | rounded-rect
//   size: [128, 128]         # pixels;  radius: 24 (rounded-rect);  thickness: 0.15 (ring)
//   pixelsPerUnit: 100  filter: linear | point  repeat: false
// The built-in names work without a file.
//
// Bad data throws AssetError naming the file, the line and the key.
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Engine::Render {

struct AssetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// No file and no built-in asset of that name (as opposed to a file that exists but is broken).
struct AssetMissing : AssetError {
  using AssetError::AssetError;
};

class RenderAssets {
 public:
  explicit RenderAssets(std::filesystem::path root);
  ~RenderAssets();

  const std::filesystem::path& root() const { return root_; }
  Material& GetMaterial(std::string_view name);
  Mesh& GetMesh(std::string_view name);
  Texture& GetSprite(std::string_view name);
  // Adds an asset made in code under a name (a generated mesh, a render texture).
  Mesh& AddMesh(std::string name, std::unique_ptr<Mesh> mesh);
  Material& AddMaterial(std::string name, std::unique_ptr<Material> material);
  Texture& AddTexture(std::string name, std::unique_ptr<Texture> texture);
  // Names of the files of one kind ("Materials", "Models", "Sprites"), sorted.
  std::vector<std::string> List(std::string_view folder) const;

  // Parsers, usable on text without files (tests, tools).
  static std::unique_ptr<Material> ParseMaterial(const std::string& yaml, const std::string& file, RenderAssets* textures);
  static std::unique_ptr<Mesh> ParseMeshRecipe(const std::string& yaml, const std::string& file);
  static std::unique_ptr<Texture> ParseSpriteRecipe(const std::string& yaml, const std::string& file);

 private:
  std::filesystem::path Find(std::string_view folder, std::string_view name, std::initializer_list<const char*> exts) const;

  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
  std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes_;
  std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
};

}  // namespace Engine::Render
