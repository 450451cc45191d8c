#pragma once
// A mesh bent by bones: each vertex follows up to four bone transforms by its weights, through
// the mesh's bind poses (skin matrix = bone.localToWorld × bindPose). Skinning runs on the CPU
// when the renderer draws or when asked (BakeMesh), so tests and headless tools see the bent shape.
// A bendable pole is a BoneChainTube skinned to a chain made with MakeBoneChain.
#include <memory>
#include <vector>

#include "engine/render/RendererBase.h"

namespace Engine::Render {

class SkinnedMeshRenderer : public RendererBase {
  KESTRO_REFLECTED(SkinnedMeshRenderer)

 public:
  SkinnedMeshRenderer();
  ~SkinnedMeshRenderer() override;

  Mesh* sharedMesh = nullptr;
  std::vector<Transform*> bones;
  Transform* rootBone = nullptr;

  // Writes the skinned vertices (world space) into `out`; the other arrays are copied.
  void BakeMesh(Mesh& out) const;
  bool WorldBounds(Bounds& out) const override;
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

  // Makes `count` bones as a chain of children under `parent`, each `spacing` further along +y
  // from the previous one (matching MeshRecipes::BoneChainTube). Returns them root first.
  static std::vector<Transform*> MakeBoneChain(Transform& parent, int count, float spacing);

 private:
  std::unique_ptr<Mesh> skinned_;
};

}  // namespace Engine::Render
