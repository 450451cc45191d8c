#pragma once
// What every renderer component shares: its materials (shared, or the renderer's own instances),
// a per-renderer property block, shadow flags and a sorting order. A renderer is drawn by the
// cameras whose culling mask holds its object's layer.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine::Render {

class RendererBase : public Behaviour {
  KESTRO_REFLECTED(RendererBase)

 public:
  // The first shared material; null when none.
  Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
  void SetSharedMaterial(Material* m);
  // The renderer's own instance of its first material, made (cloned) on first use.
  Material* material();
  // Own instances of every material, made on first use.
  std::vector<Material*> materials();

  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; hasBlock_ = !block.empty(); }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  bool HasPropertyBlock() const { return hasBlock_; }
  const MaterialPropertyBlock* propertyBlock() const { return hasBlock_ ? &block_ : nullptr; }

  // World-space bounds for culling; an empty renderer returns false.
  virtual bool WorldBounds(Bounds& out) const;
  // Appends what this renderer draws for that camera.
  virtual void CollectDraws(const Camera& camera, std::vector<DrawItem>& out);

  std::vector<Material*> sharedMaterials;
  bool castShadows = true;
  bool receiveShadows = true;
  int sortingOrder = 0;

 protected:
  // Adds one draw item per material over the given mesh.
  void AddMeshDraws(const Mesh& mesh, const glm::mat4& model, std::vector<DrawItem>& out) const;
  // The same, with a transparent material of `shader` made for this renderer when it has none
  // (effects work without authored materials).
  void AddEffectDraws(const Mesh& mesh, const glm::mat4& model, const char* shader, std::vector<DrawItem>& out);

 private:
  std::vector<std::unique_ptr<Material>> instances_;
  std::unique_ptr<Material> fallback_;
  MaterialPropertyBlock block_;
  bool hasBlock_ = false;
};

}  // namespace Engine::Render
