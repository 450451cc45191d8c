#pragma once
// A whole image (a render target's picture, a downloaded texture) shown in a rectangle through a
// uv window. The texture is a CPU image the renderer uploads, or one a render target writes into.
#include <memory>

#include "engine/render/Image.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

class RawImage : public Graphic {
  KESTRO_REFLECTED(RawImage)

 public:
  std::shared_ptr<Render::Image> texture;
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in uv

  void SetNativeSize();
  void PopulateMesh(GraphicMesh& mesh) const override;
};

}  // namespace Engine::UI
