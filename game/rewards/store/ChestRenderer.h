#pragma once
// The off-screen rig that draws a chest of the chest room into a chest's own picture: a camera of
// its own looking at `parent` (the chest's pivot), the chest's body (`preview`) and its lid (`cap`)
// on its hinge. It sleeps between drawings; each one wakes it, poses the chest, draws one frame
// into the target and puts it to sleep again. Without a graphics device nothing is drawn.
#include <glm/glm.hpp>

#include "engine/render/Fwd.h"
#include "framework/scene/Node.h"

namespace Kestro::Application::Entities {

class ChestRenderer : public Kestro::Entities::Node {
  KESTRO_REFLECTED(ChestRenderer)

 public:
  // Set in the template.
  Engine::Render::Camera* camera = nullptr;
  Kestro::Entities::Node* parent = nullptr;
  Kestro::Entities::Node* preview = nullptr;
  Kestro::Entities::Node* cap = nullptr;

  // The chest turned by `rotation` (degrees), scaled, with its lid open by `capAngle` degrees and
  // lit towards white by `highlighting` (0..1). Returns whether a picture was drawn.
  bool RenderChestToTexture(Engine::Render::Texture& texture, const glm::vec3& rotation, const glm::vec3& scale,
                            float capAngle, float highlighting);
  bool CanRender() const;

  void Awake() override;

 private:
  Engine::Render::RendererBase* previewRenderer_ = nullptr;
  Engine::Render::RendererBase* capRenderer_ = nullptr;
};

}  // namespace Kestro::Application::Entities
