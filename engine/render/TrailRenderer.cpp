/*
 * Leaves a fading ribbon behind a moving object. LateUpdate passes the world's clock to Step,
 * which drops old points and records new ones, and CollectDraws turns the remaining points into a
 * strip for the given camera. Points are stored oldest first in world space, so the ribbon stays
 * put while the object moves on.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Geometry.h"

namespace Engine::Render {

KESTRO_TYPE(TrailRenderer, "Engine.Render.TrailRenderer", RendererBase)
void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
  t.field("time", &TrailRenderer::time)
      .field("startWidth", &TrailRenderer::startWidth)
      .field("endWidth", &TrailRenderer::endWidth)
      .field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .field("emitting", &TrailRenderer::emitting)
      .field("startColor", &TrailRenderer::startColor)
      .field("endColor", &TrailRenderer::endColor);
}

TrailRenderer::TrailRenderer() : mesh_(std::make_unique<Mesh>()) {
  mesh_->name = "trail";
  castShadows = false;
  receiveShadows = false;
}

TrailRenderer::~TrailRenderer() = default;

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::OnEnable() {
  now_ = world().time().time;
  // At most a point a frame lives `time` seconds: room for that at 60 frames a second, so a trail
  // behind a runner does not grow its lists during the race.
  const auto room = static_cast<std::size_t>(std::ceil(std::max(time, 0.0f) * 60.0f)) + 2;
  points_.reserve(room);
  // One more than the points, for the live head added when drawing: a time of 1 second reserves 62
  // points and 63 scratch entries.
  scratchPoints_.reserve(room + 1);
  scratchWidths_.reserve(room + 1);
  scratchColors_.reserve(room + 1);
}

void TrailRenderer::LateUpdate() { Step(world().time().time); }

// Can be called directly with any clock, as long as the times do not go backwards.
void TrailRenderer::Step(float now) {
  now_ = now;
  const float oldest = now - time;
  // Birth times rise along the list, so the expired points are all at the front. With time = 1 and
  // now = 5, a point born at 4 goes and one born at 4.1 stays.
  points_.erase(points_.begin(), std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return p.born > oldest; }));
  // Comes after the removal so that a trail which has stopped emitting still fades away.
  if (!emitting) return;
  const glm::vec3 head = transform().position();
  if (points_.empty() || glm::distance(points_.back().position, head) >= minVertexDistance)
    points_.push_back({head, now});
}

void TrailRenderer::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) {
  Geometry::Reset(*mesh_);
  scratchPoints_.clear();
  scratchWidths_.clear();
  scratchColors_.clear();
  // Head first: start width and colour at the object, end values at the oldest point.
  const glm::vec3 head = transform().position();
  auto add = [&](const glm::vec3& p, float age) {
    // A lifetime of 0 would divide by zero, so it takes the end values directly.
    const float t = time > 0.0f ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
    scratchPoints_.push_back(p);
    scratchWidths_.push_back(glm::mix(startWidth, endWidth, t));
    scratchColors_.push_back(Color::Lerp(startColor, endColor, t).ToVec4());
  };
  // Joins the ribbon to the object between recorded points. A head on top of the newest point is
  // left out, as it would add a segment of no length.
  if (emitting && (points_.empty() || glm::distance(points_.back().position, head) > 1e-4f)) add(head, 0.0f);
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) add(it->position, now_ - it->born);
  // A strip needs two points; the mesh was already reset, so no old ribbon remains in it.
  if (scratchPoints_.size() < 2) return;
  Geometry::BuildStrip(*mesh_, scratchPoints_, scratchWidths_, scratchColors_, camera.transform().position());
  mesh_->MarkChanged();
  // The points are in world space already, so the object's own matrix would move them twice.
  AddEffectDraws(*mesh_, glm::mat4(1.0f), "Particles", out);
}

}  // namespace Engine::Render
