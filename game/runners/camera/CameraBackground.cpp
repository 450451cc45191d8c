/*
 * Builds a four-vertex quad and refits it to the camera's view, colouring it as a vertical
 * gradient. Start fixes the topology and placeholder data, and LateUpdate then rewrites corners
 * and colours only when they differ from the stored ones. The component owns the mesh and lends a
 * plain pointer to the renderer, so it has to outlive the renderer's use of it.
 */
#include "game/runners/camera/CameraBackground.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "framework/resources/scenes/CameraManager.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(CameraBackground, "Kestro.Application.Entities.CameraBackground", Engine::Behaviour)
void CameraBackground::Reflect(Engine::TypeBuilder<CameraBackground>& t) {
  t.field("meshFilter", &CameraBackground::meshFilter).field("zenithTint", &CameraBackground::zenithTint);
}

CameraBackground::CameraBackground() : mesh_(std::make_unique<Engine::Render::Mesh>()) {}
CameraBackground::~CameraBackground() = default;

void CameraBackground::FarCorners(const Engine::Render::Camera& camera, float distance, glm::vec3 (&out)[4]) {
  // The field of view is the full vertical angle in degrees. At 60 degrees and distance 100 the
  // half height is 100 * tan(30°), about 57.7; an aspect of 1.5 makes the half width about 86.6.
  const float halfHeight = distance * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  const float halfWidth = halfHeight * camera.aspect();
  out[0] = {-halfWidth, -halfHeight, distance};
  out[1] = {-halfWidth, halfHeight, distance};
  out[2] = {halfWidth, halfHeight, distance};
  out[3] = {halfWidth, -halfHeight, distance};
}

void CameraBackground::Start() {
  mesh_->name = "camera background";
  mesh_->positions.assign(4, glm::vec3(0.0f));
  mesh_->normals.assign(4, glm::vec3(0.0f, 0.0f, -1.0f));
  mesh_->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // Both triangles share the diagonal from corner 0 to corner 2, so the indices, UVs and colours
  // all depend on the order FarCorners writes.
  mesh_->indices = {0, 1, 2, 0, 2, 3};
  mesh_->colors.assign(4, glm::vec4(1.0f));
}

void CameraBackground::LateUpdate() {
  const Engine::Render::Camera* camera = Kestro::Managers::CameraManager::GetEngineCamera();
  if (!camera) return;
  glm::vec3 corners[4];
  FarCorners(*camera, camera->farClipPlane * 0.99f, corners);
  bool changed = false;
  for (int i = 0; i < 4; ++i)
    if (mesh_->positions[static_cast<std::size_t>(i)] != corners[i]) {
      mesh_->positions[static_cast<std::size_t>(i)] = corners[i];
      changed = true;
    }
  const glm::vec4 horizon = camera->backgroundColor.ToVec4();
  // The stored colour starts at -1 in every channel, which forces the first call to fill in the
  // gradient.
  if (horizon != horizon_) {
    horizon_ = horizon;
    const glm::vec4 zenith(glm::vec3(horizon) * zenithTint, 1.0f);
    const glm::vec4 bottom(glm::vec3(horizon), 1.0f);
    mesh_->colors = {bottom, zenith, zenith, bottom};
    changed = true;
  }
  if (changed) mesh_->MarkChanged();
  if (meshFilter) meshFilter->mesh = mesh_.get();
}

}  // namespace Kestro::Application::Entities
