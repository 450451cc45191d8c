#pragma once
// A static triangle mesh, set from code. It never joins a rigid body's compound shape: it follows
// its transform, and counts as moving with the attached rigid body (if any) for contacts.
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine::Physics {

class MeshCollider : public Collider {
  KESTRO_REFLECTED(MeshCollider)

 public:
  // Local-space vertices and three indices per triangle. Throws std::invalid_argument for an
  // index count that is not a multiple of three or an index out of range.
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  bool empty() const { return indices_.empty(); }

  ShapeKind shapeKind() const override { return ShapeKind::Mesh; }
  ShapeKey Key(const glm::vec3& scale) const override;
  Bounds bounds() const override;

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<std::uint32_t> indices_;
  std::uint64_t meshRevision_ = 0;
};

}  // namespace Engine::Physics
