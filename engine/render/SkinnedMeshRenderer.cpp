/*
 * Bends a mesh on the CPU by blending bone matrices per vertex and hands the result to the
 * renderer as ordinary geometry. CollectDraws calls BakeMesh into a mesh this component owns, then
 * queues it with an identity matrix because the vertices are already in world space. WorldBounds
 * estimates the extent from bone positions without skinning. The source mesh and the bones are
 * borrowed pointers.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine::Render {

KESTRO_TYPE(SkinnedMeshRenderer, "Engine.Render.SkinnedMeshRenderer", RendererBase)
void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
  t.field("mesh", &SkinnedMeshRenderer::sharedMesh)
      .field("bones", &SkinnedMeshRenderer::bones)
      .field("rootBone", &SkinnedMeshRenderer::rootBone);
}

SkinnedMeshRenderer::SkinnedMeshRenderer() : skinned_(std::make_unique<Mesh>()) {}
SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

// Overwrites out completely, and a missing source mesh leaves it empty. Without weights or bones,
// every vertex simply follows this object's transform.
void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
  if (!sharedMesh) {
    out = Mesh();
    return;
  }
  const Mesh& m = *sharedMesh;
  const bool skinned = !m.boneWeights.empty() && !bones.empty();
  std::vector<glm::mat4> skin;
  if (skinned) {
    skin.resize(bones.size());
    for (std::size_t b = 0; b < bones.size(); ++b) {
      // Uneven data is tolerated: a bone beyond the bind pose list uses identity, and a null bone
      // follows this object's transform.
      const glm::mat4 bind = b < m.bindPoses.size() ? m.bindPoses[b] : glm::mat4(1.0f);
      skin[b] = bones[b] ? bones[b]->localToWorldMatrix() * bind : transform().localToWorldMatrix();
    }
  }
  const glm::mat4 rigid = transform().localToWorldMatrix();
  out.name = m.name;
  out.positions.resize(m.vertexCount());
  out.normals.resize(m.vertexCount());
  out.uvs = m.uvs;
  out.colors = m.colors;
  out.indices = m.indices;
  for (std::size_t i = 0; i < m.vertexCount(); ++i) {
    glm::mat4 s(0.0f);
    if (skinned && i < m.boneWeights.size()) {
      const glm::vec4 w = m.boneWeights[i];
      const glm::uvec4 idx = i < m.boneIndices.size() ? m.boneIndices[i] : glm::uvec4(0);
      float total = 0.0f;
      for (int k = 0; k < 4; ++k) {
        // Skipping unused weights and indices beyond the bone list keeps the lookup inside skin.
        if (w[k] <= 0.0f || idx[k] >= skin.size()) continue;
        s += skin[idx[k]] * w[k];
        total += w[k];
      }
      // Rescales by the weight actually used. If 0.5 and 0.3 count but a 0.2 is skipped, the total
      // is 0.8 and they act as 0.625 and 0.375; without this the vertex would be pulled towards
      // the origin. With no usable weight it follows the object.
      s = total > 0.0f ? s * (1.0f / total) : rigid;
    } else {
      s = rigid;
    }
    out.positions[i] = glm::vec3(s * glm::vec4(m.positions[i], 1.0f));
    const glm::vec3 n = i < m.normals.size() ? m.normals[i] : glm::vec3(0, 1, 0);
    // w = 0 leaves translation out of the normal. A matrix that flattens it to zero length keeps
    // the source normal, as normalising zero would give NaN.
    const glm::vec3 sn = glm::vec3(s * glm::vec4(n, 0.0f));
    out.normals[i] = glm::dot(sn, sn) > 0.0f ? glm::normalize(sn) : n;
  }
  out.MarkChanged();
}

// Returns false when there is nothing to draw. Null bones are skipped, and the others can only
// widen the box.
bool SkinnedMeshRenderer::WorldBounds(Bounds& out) const {
  if (!sharedMesh || sharedMesh->vertexCount() == 0) return false;
  // Cheap and safe: the bind-pose bounds around every bone position, grown by the mesh's size.
  const Bounds local = sharedMesh->bounds();
  const float grow = glm::length(local.extents()) * 2.0f;
  out = local.Transformed(transform().localToWorldMatrix());
  for (const Transform* b : bones) {
    if (!b) continue;
    out.min = glm::min(out.min, b->position() - glm::vec3(grow));
    out.max = glm::max(out.max, b->position() + glm::vec3(grow));
  }
  return true;
}

// Bakes on every call, since nothing here tracks whether a bone has moved.
void SkinnedMeshRenderer::CollectDraws(const Camera&, std::vector<DrawItem>& out) {
  if (!sharedMesh || sharedMesh->vertexCount() == 0) return;
  BakeMesh(*skinned_);
  AddMeshDraws(*skinned_, glm::mat4(1.0f), out);
}

// The first bone sits at the parent's origin: 5 bones at 0.8 stand at 0, 0.8, 1.6, 2.4 and 3.2.
// The parent's world owns the bones, and a count of 0 or less returns an empty list.
std::vector<Transform*> SkinnedMeshRenderer::MakeBoneChain(Transform& parent, int count, float spacing) {
  std::vector<Transform*> chain;
  Transform* at = &parent;
  for (int i = 0; i < count; ++i) {
    Object& bone = parent.world().CreateObject(fmt::format("bone{}", i), at);
    bone.transform().SetLocalPosition({0.0f, i == 0 ? 0.0f : spacing, 0.0f});
    chain.push_back(&bone.transform());
    at = &bone.transform();
  }
  return chain;
}

}  // namespace Engine::Render
