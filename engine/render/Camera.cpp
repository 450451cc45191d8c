/*
 * Turns a camera's transform and lens fields into matrices, and uses those matrices to carry
 * points from the world to the viewport or screen and to turn viewport points into world rays.
 * Nothing is cached: each call rebuilds the matrices, so a change to the transform, a field or the
 * target size shows in the next result.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

// The numbers follow the order of the enumerators in the header, so a reordering there has to be
// repeated here.
KESTRO_ENUM(Engine::Render::ClearFlags, "Engine.Render.ClearFlags",
            {{"SolidColor", 0}, {"Depth", 1}, {"Nothing", 2}})

namespace Engine::Render {

KESTRO_TYPE(Camera, "Engine.Render.Camera", Behaviour)
void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("clearFlags", &Camera::clearFlags)
      .field("cullingMask", &Camera::cullingMask)
      .field("depth", &Camera::depth)
      .field("targetTexture", &Camera::targetTexture);
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : screenWidth_; }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : screenHeight_; }
// Width over height, so 540 by 960 gives 0.5625. A height of zero yields 1 instead of a division
// by zero.
float Camera::aspect() const {
  const int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
  // Our world is left-handed (+z forward); GL eye space looks down -z. Flipping z keeps +x right.
  const Transform& t = transform();
  // Only position and rotation go in, so scaling the transform does not zoom or distort the view.
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
  if (orthographic) {
    // With a size of 5 and an aspect of 0.5625 the view spans -5 to 5 vertically and -2.8125 to
    // 2.8125 across.
    const float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * eye;
  // In perspective w equals the distance ahead, so it is negative behind the camera and x and y
  // come out mirrored: check z > 0 before trusting them.
  const glm::vec2 ndc = clip.w != 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(clip);
  // Eye space looks down -z, so a point 10 units ahead has eye.z = -10 and returns z = 10.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = WorldToViewportPoint(world);
  return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
  // Unprojects the point on the near and far clip planes and joins them. This serves both
  // projections, and the ray starts on the near plane, not at the camera's position.
  const glm::mat4 inverse = glm::inverse(ViewProjectionMatrix());
  const glm::vec2 ndc = viewport * 2.0f - 1.0f;
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

void Camera::Render() {
  if (auto* renderer = world().GetSubsystem<Renderer>()) renderer->RenderCamera(*this);
}

}  // namespace Engine::Render
