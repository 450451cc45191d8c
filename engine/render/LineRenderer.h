#pragma once
// A camera-facing ribbon through a list of points (aim guides, speed lines), in world space or
// in the object's local space.
#include <memory>
#include <vector>

#include "engine/render/RendererBase.h"

namespace Engine::Render {

class LineRenderer : public RendererBase {
  KESTRO_REFLECTED(LineRenderer)

 public:
  LineRenderer();
  ~LineRenderer() override;

  std::vector<glm::vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor;
  Color endColor;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPosition(int index, const glm::vec3& p);  // grows the list when needed

  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

 private:
  std::unique_ptr<Mesh> mesh_;
  std::vector<glm::vec3> world_;
  std::vector<float> widths_;
  std::vector<glm::vec4> colors_;
};

}  // namespace Engine::Render
