#pragma once
// The asset folder of the run and what readers need to find assets in it: the rendering assets
// (materials, meshes, sprites by name), the animation assets (clips, animator controllers), the layer table and the layout-rectangle transform block.
// Everything is made on first use and kept on the Runtime. The asset folder is the one set with
// SetRoot, else the world's Resources subsystem when it has one, else Resources::DefaultRoot().
#include <filesystem>

#include "engine/core/Fwd.h"
#include "engine/io/Fwd.h"

namespace Engine::Render {
class RenderAssets;
}  // namespace Engine::Render
namespace Engine::Animation {
class AnimationAssets;
}  // namespace Engine::Animation

namespace Kestro::Managers {

class ResourcesContext {
 public:
  // Replaces the asset folder and forgets whatever was loaded from the old one.
  static void SetRoot(const std::filesystem::path& root);
  static Engine::IO::Resources& Resources();
  static Engine::Render::RenderAssets& RenderAssets();
  static Engine::Animation::AnimationAssets& AnimationAssets();
  // Asset resolvers for Material, Mesh, Texture and AnimatorController fields, the "rectTransform" block, the layers.
  static const Engine::IO::ReadContext& ReadContext();
};

}  // namespace Kestro::Managers
