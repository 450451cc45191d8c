/*
 * Registers the camera and canvas nodes, which add no template fields, and looks up the engine
 * camera afresh on each call.
 */
#include "framework/scene/ui/Camera.h"

#include "engine/render/Camera.h"
#include "framework/scene/ui/Canvas.h"

namespace Kestro::Entities {

KESTRO_TYPE(Camera, "Kestro.Entities.Camera", Node)
void Camera::Reflect(Engine::TypeBuilder<Camera>&) {}

Engine::Render::Camera* Camera::GetCamera() const { return GetComponent<Engine::Render::Camera>(); }

KESTRO_TYPE(Canvas, "Kestro.Entities.Canvas", Node)
void Canvas::Reflect(Engine::TypeBuilder<Canvas>&) {}

}  // namespace Kestro::Entities
