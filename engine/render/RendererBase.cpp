/*
 * Turns a renderer's material slots and a mesh into draw items, and swaps shared materials for
 * private clones on request. Both work on sharedMaterials: once materials() has run, its slots
 * point at clones owned by instances_, so later draws use those. Draw items point at the mesh,
 * material and property block, which must outlive the list.
 */
#include "engine/render/RendererBase.h"

#include "engine/render/StripMaterial.h"

namespace Engine::Render {

KESTRO_TYPE(RendererBase, "Engine.Render.RendererBase", Behaviour)
void RendererBase::Reflect(TypeBuilder<RendererBase>& t) {
  t.field("materials", &RendererBase::sharedMaterials)
      .field("castShadows", &RendererBase::castShadows)
      .field("receiveShadows", &RendererBase::receiveShadows)
      .field("sortingOrder", &RendererBase::sortingOrder);
}

void RendererBase::SetSharedMaterial(Material* m) {
  if (sharedMaterials.empty()) sharedMaterials.push_back(m);
  else sharedMaterials.front() = m;
}

Material* RendererBase::material() {
  if (sharedMaterials.empty()) return nullptr;
  // materials() clones every filled slot, not just the first; an empty first slot still gives
  // null.
  return materials().front();
}

std::vector<Material*> RendererBase::materials() {
  for (auto*& m : sharedMaterials) {
    if (!m) continue;
    bool own = false;
    // A slot already pointing into instances_ is kept, so a repeated call clones nothing. Slots
    // {A, A} end as two separate clones, since the second still holds A when its turn comes.
    for (const auto& i : instances_) own = own || i.get() == m;
    if (!own) {
      instances_.push_back(m->Clone());
      m = instances_.back().get();
    }
  }
  return sharedMaterials;
}

bool RendererBase::WorldBounds(Bounds&) const { return false; }
void RendererBase::CollectDraws(const Camera&, std::vector<DrawItem>&) {}

void RendererBase::AddMeshDraws(const Mesh& mesh, const glm::mat4& model, std::vector<DrawItem>& out) const {
  for (std::size_t i = 0; i < sharedMaterials.size(); ++i) {
    // An empty slot still uses up its index: {A, null, B} draws submeshes 0 and 2.
    if (!sharedMaterials[i]) continue;
    DrawItem d;
    d.mesh = &mesh;
    d.material = sharedMaterials[i];
    d.block = propertyBlock();
    d.model = model;
    d.submesh = static_cast<int>(i);
    d.castShadows = castShadows;
    d.receiveShadows = receiveShadows;
    d.sortingOrder = sortingOrder;
    out.push_back(d);
  }
}

void RendererBase::AddEffectDraws(const Mesh& mesh, const glm::mat4& model, const char* shader,
                                  std::vector<DrawItem>& out) {
  if (sharedMaterial()) {
    AddMeshDraws(mesh, model, out);
    return;
  }
  // Made once and kept, so later calls reuse the first call's shader.
  if (!fallback_) fallback_ = MakeDefaultEffectMaterial(shader, std::string(shader) + " (default)");
  DrawItem d;
  d.mesh = &mesh;
  d.material = fallback_.get();
  d.block = propertyBlock();
  d.model = model;
  d.castShadows = d.receiveShadows = false;
  d.sortingOrder = sortingOrder;
  out.push_back(d);
}

}  // namespace Engine::Render
