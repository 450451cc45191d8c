#pragma once
// Base of everything the canvas draws and the event system can hit: a colour, a raycast flag and
// the mesh the graphic builds in its rectangle's local space.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/GraphicMesh.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

class Graphic : public Behaviour {
  KESTRO_REFLECTED(Graphic)

 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  // Null when the object's transform is not a layout rectangle (then nothing is drawn or hit).
  RectTransform* rectTransform() const;
  // Fills the mesh in local space; colours carry the graphic's own colour (the canvas multiplies
  // in canvas-group alpha).
  virtual void PopulateMesh(GraphicMesh& mesh) const = 0;
  // Whether a canvas-space point hits this graphic (inside its rectangle).
  virtual bool Raycast(glm::vec2 canvasPoint) const;

 protected:
  Color color_{1, 1, 1, 1};
  bool raycastTarget_ = true;
};

}  // namespace Engine::UI
