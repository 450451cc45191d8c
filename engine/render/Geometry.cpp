/*
 * Appends camera-facing quads and ribbons to a mesh's CPU arrays. Both builders add after whatever
 * the mesh already holds and offset their indices by its vertex count, so many pieces can share
 * one mesh. Neither bumps the version: a caller resets, builds, then calls MarkChanged.
 */
#include "engine/render/Geometry.h"

#include <cmath>

namespace Engine::Render::Geometry {

void Reset(Mesh& mesh) {
  mesh.positions.clear();
  mesh.normals.clear();
  mesh.uvs.clear();
  mesh.colors.clear();
  mesh.indices.clear();
}

void AddBillboard(Mesh& mesh, const glm::vec3& p, float size, float rotationDegrees, const glm::vec4& color,
                  const glm::vec3& right, const glm::vec3& up) {
  const float a = glm::radians(rotationDegrees), c = std::cos(a), s = std::sin(a);
  // Half the size, because the corners are p ± r ± u. At 90 degrees r points along up and u along
  // -right.
  const glm::vec3 r = (right * c + up * s) * (size * 0.5f), u = (up * c - right * s) * (size * 0.5f);
  const glm::vec3 normal = glm::normalize(glm::cross(up, right));
  const auto base = static_cast<std::uint32_t>(mesh.positions.size());
  const glm::vec3 corners[4] = {p - r - u, p + r - u, p + r + u, p - r + u};
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    mesh.positions.push_back(corners[i]);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv[i]);
    mesh.colors.push_back(color);
  }
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
}

void BuildStrip(Mesh& mesh, const std::vector<glm::vec3>& points, const std::vector<float>& widths,
                const std::vector<glm::vec4>& colors, const glm::vec3& eye) {
  if (points.size() < 2) return;
  const auto base = static_cast<std::uint32_t>(mesh.positions.size());
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec3 prev = points[i > 0 ? i - 1 : i], next = points[i + 1 < n ? i + 1 : i];
    glm::vec3 along = next - prev;
    // Coincident neighbours give no direction, so a fixed one stands in.
    if (glm::dot(along, along) < 1e-12f) along = glm::vec3(0, 0, 1);
    const glm::vec3 toEye = eye - points[i];
    glm::vec3 side = glm::cross(along, toEye);
    // The cross product vanishes where the line points straight at the eye, and normalizing it
    // would give NaN.
    side = glm::dot(side, side) > 1e-12f ? glm::normalize(side) : glm::vec3(1, 0, 0);
    // A short width list repeats its last entry, so it must hold at least one.
    const float w = (i < widths.size() ? widths[i] : widths.back()) * 0.5f;
    const glm::vec4 c = i < colors.size() ? colors[i] : glm::vec4(1.0f);
    const float v = static_cast<float>(i) / static_cast<float>(n - 1);
    const glm::vec3 normal = glm::dot(toEye, toEye) > 0 ? glm::normalize(toEye) : glm::vec3(0, 1, 0);
    mesh.positions.push_back(points[i] - side * w);
    mesh.positions.push_back(points[i] + side * w);
    mesh.normals.insert(mesh.normals.end(), {normal, normal});
    mesh.uvs.push_back({v, 0});
    mesh.uvs.push_back({v, 1});
    mesh.colors.insert(mesh.colors.end(), {c, c});
  }
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    // Each point made two vertices: segment 1 starts at base + 2 and uses 2, 4, 3 and 3, 4, 5.
    const std::uint32_t a = base + i * 2;
    mesh.indices.insert(mesh.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
}

}  // namespace Engine::Render::Geometry
