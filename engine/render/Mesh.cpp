/*
 * Keeps a mesh's bounds and version in step with its arrays, merges meshes and checks their
 * consistency. The arrays are public, so edits go unnoticed until MarkChanged is called; Append
 * makes that call itself.
 */
#include "engine/render/Mesh.h"

#include <limits>
#include <stdexcept>

#include <fmt/format.h>

namespace Engine::Render {

KESTRO_TYPE(Mesh, "Engine.Render.Mesh", void)
void Mesh::Reflect(TypeBuilder<Mesh>&) {}

Bounds Bounds::Transformed(const glm::mat4& m) const {
  // Starts inside out, so the first corner replaces both limits.
  Bounds out{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(-std::numeric_limits<float>::max())};
  for (int i = 0; i < 8; ++i) {
    // The three bits of i pick the corner: i = 5 takes max.x, min.y, max.z.
    const glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
    const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    // An empty mesh gets a zero box at the origin.
    bounds_ = {};
    return;
  }
  bounds_.min = bounds_.max = positions.front();
  for (const auto& p : positions) {
    bounds_.min = glm::min(bounds_.min, p);
    bounds_.max = glm::max(bounds_.max, p);
  }
}

void Mesh::MarkChanged() {
  RecalculateBounds();
  ++version_;
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
  // Read before any vertex is added; with 4 vertices here, the other mesh's index 2 becomes 6.
  const auto base = static_cast<std::uint32_t>(positions.size());
  // The inverse transpose keeps normals perpendicular under uneven scaling; it needs an invertible
  // transform.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const bool hadColors = !colors.empty() || !other.colors.empty();
  // Vertices without colours are filled with white first, otherwise the appended colours would
  // land on the wrong vertices.
  if (hadColors && colors.size() < positions.size()) colors.resize(positions.size(), glm::vec4(1.0f));
  for (std::size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
    normals.push_back(i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i]) : glm::vec3(0, 1, 0));
    uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0.0f));
    if (hadColors) colors.push_back(i < other.colors.size() ? other.colors[i] : glm::vec4(1.0f));
  }
  for (auto index : other.indices) indices.push_back(base + index);
  MarkChanged();
}

void Mesh::Validate() const {
  const auto n = positions.size();
  auto check = [&](std::size_t size, const char* what) {
    // An empty array counts as absent and passes.
    if (size != 0 && size != n)
      throw std::logic_error(fmt::format("mesh '{}': {} has {} entries for {} vertices", name, what, size, n));
  };
  check(normals.size(), "normals");
  check(uvs.size(), "uvs");
  check(colors.size(), "colors");
  check(boneWeights.size(), "boneWeights");
  check(boneIndices.size(), "boneIndices");
  if (indices.size() % 3 != 0) throw std::logic_error(fmt::format("mesh '{}': index count is not a multiple of 3", name));
  for (auto i : indices)
    if (i >= n) throw std::logic_error(fmt::format("mesh '{}': index {} out of range ({} vertices)", name, i, n));
}

}  // namespace Engine::Render
