#pragma once
// A background quad stretched over the main camera's far plane: every frame its four corners are
// the corners of the camera's whole view at 0.99 of its far distance, in the camera's own space,
// so a picture on it always fills the screen behind everything else. The quad's owner (a mesh
// renderer under the camera) carries the material. Its vertex colours make the sky: the lower
// edge wears the camera's background colour (which the colour scheme sets to the fog's far
// colour, so the fogged track melts into it) and the upper edge that colour times `zenithTint`.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine::Render {
class Camera;
class Mesh;
class MeshRenderer;
}

namespace Kestro::Application::Entities {

class CameraBackground : public Engine::Behaviour {
  KESTRO_REFLECTED(CameraBackground)

 public:
  CameraBackground();
  ~CameraBackground() override;

  Engine::Render::MeshRenderer* meshFilter = nullptr;  // set on the template
  glm::vec3 zenithTint{0.62f, 0.78f, 0.96f};           // the top of the sky against its horizon

  // The four far corners of a camera's view in its own space (x right, y up, z forward),
  // bottom-left first, counter-clockwise as seen by the camera.
  static void FarCorners(const Engine::Render::Camera& camera, float distance, glm::vec3 (&out)[4]);

  void Start() override;
  void LateUpdate() override;
  const Engine::Render::Mesh& mesh() const { return *mesh_; }

 private:
  std::unique_ptr<Engine::Render::Mesh> mesh_;
  glm::vec4 horizon_{-1.0f};  // the background colour the vertex colours were made from
};

}  // namespace Kestro::Application::Entities
