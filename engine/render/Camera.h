#pragma once
// A camera looks along its transform's +z with +y up; world +x appears on the right of the
// screen. It draws the objects whose layer is in its culling mask, into the screen or into a
// render target, in order of `depth` (lower first).
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Fwd.h"

namespace Engine::Render {

enum class ClearFlags { SolidColor, Depth, Nothing };

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Behaviour {
  KESTRO_REFLECTED(Camera)

 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height
  Color backgroundColor{0.2f, 0.3f, 0.5f, 1.0f};
  ClearFlags clearFlags = ClearFlags::SolidColor;
  int cullingMask = -1;  // every layer
  float depth = 0.0f;
  Texture* targetTexture = nullptr;

  // Pixel size of what it draws into: the target texture, else the screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // Set by the renderer (and the window) when the screen changes size.
  void SetScreenSize(int width, int height) { screenWidth_ = width; screenHeight_ = height; }

  glm::mat4 ViewMatrix() const;        // world → GL eye space (looking down -z)
  glm::mat4 ProjectionMatrix() const;  // eye → clip
  glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
  // Viewport: x, y in [0, 1] from the bottom-left; z the distance in front of the camera.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;  // in pixels
  Ray ViewportPointToRay(const glm::vec2& viewport) const;
  bool Sees(int layer) const { return (cullingMask & (1 << layer)) != 0; }

  // Draws this camera now (off-screen previews): needs a renderer with a GPU device.
  void Render();

 private:
  int screenWidth_ = 540, screenHeight_ = 960;
};

}  // namespace Engine::Render

KESTRO_DECLARE_ENUM(Engine::Render::ClearFlags)
