#pragma once
// Triangle mesh data on the CPU: positions, normals, UVs, vertex colours, and up to four bone
// weights per vertex for skinning. The device uploads it when first drawn and again after
// MarkChanged(). Meshes are assets: renderers point at them, owners keep them alive.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Reflection.h"
#include "engine/render/GpuHandle.h"

namespace Engine::Render {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  // The bounds of this box after a transform (the box around the moved corners).
  Bounds Transformed(const glm::mat4& m) const;
};

class Mesh : public Reflected {
  KESTRO_REFLECTED(Mesh)

 public:
  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;            // optional; white when empty
  std::vector<glm::vec4> boneWeights;       // optional, per vertex
  std::vector<glm::uvec4> boneIndices;      // optional, per vertex
  std::vector<glm::mat4> bindPoses;         // inverse bind matrices, one per bone
  std::vector<std::uint32_t> indices;       // triangles

  std::size_t vertexCount() const { return positions.size(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Recomputes bounds and bumps the version so the GPU copy is refreshed.
  void MarkChanged();
  std::uint64_t version() const { return version_; }

  // Appends another mesh (already in this mesh's space) — recipes compose parts this way.
  void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));
  // Throws std::logic_error when the arrays disagree in length or an index is out of range.
  void Validate() const;

  mutable std::shared_ptr<GpuHandle> gpu;  // owned by the device's upload

 private:
  Bounds bounds_;
  std::uint64_t version_ = 1;
};

}  // namespace Engine::Render
