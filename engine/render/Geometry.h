#pragma once
// Camera-facing geometry that particles, trails and lines rebuild every frame on the CPU.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace Engine::Render::Geometry {

// Appends a square of `size` centred at p, spanned by the camera's right and up.
void AddBillboard(Mesh& mesh, const glm::vec3& p, float size, float rotationDegrees, const glm::vec4& color,
                  const glm::vec3& right, const glm::vec3& up);
// A ribbon through the points, turned to face the eye; widths and colours per point.
void BuildStrip(Mesh& mesh, const std::vector<glm::vec3>& points, const std::vector<float>& widths,
                const std::vector<glm::vec4>& colors, const glm::vec3& eye);
void Reset(Mesh& mesh);  // keeps capacity

}  // namespace Engine::Render::Geometry
