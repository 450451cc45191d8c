#pragma once
// A ribbon left behind a moving object: a point is added each late step once the object has moved
// `minVertexDistance`, and points older than `time` fall off. Width and colour run from the head
// (start) to the tail (end). Simulated also headless.
#include <memory>
#include <vector>

#include "engine/render/Gradient.h"
#include "engine/render/RendererBase.h"

namespace Engine::Render {

class TrailRenderer : public RendererBase {
  KESTRO_REFLECTED(TrailRenderer)

 public:
  TrailRenderer();
  ~TrailRenderer() override;

  float time = 0.5f;
  float startWidth = 0.3f;
  float endWidth = 0.0f;
  float minVertexDistance = 0.1f;
  bool emitting = true;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};

  void Clear();
  // Points kept (the moving head is drawn in addition to these).
  int positionCount() const { return static_cast<int>(points_.size()); }
  glm::vec3 GetPosition(int i) const { return points_.at(static_cast<std::size_t>(i)).position; }
  // Advances the trail to `now` (seconds): drops old points, adds one at the head if it moved.
  void Step(float now);

  void LateUpdate() override;
  void OnEnable() override;
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

 private:
  struct Point {
    glm::vec3 position;
    float born;
  };
  std::vector<Point> points_;  // oldest first
  float now_ = 0.0f;
  std::unique_ptr<Mesh> mesh_;
  std::vector<glm::vec3> scratchPoints_;
  std::vector<float> scratchWidths_;
  std::vector<glm::vec4> scratchColors_;
};

}  // namespace Engine::Render
