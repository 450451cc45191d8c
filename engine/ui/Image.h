#pragma once
// A sprite on the canvas: simple (stretched, optionally keeping the sprite's aspect), sliced
// (corners unscaled, edges and centre stretched) or filled (a share of the picture by fill amount:
// horizontally, vertically or radially over 360 degrees from an origin side). Without a sprite
// the image is a plain rectangle of its colour.
#include <memory>

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.

class Image : public Graphic {
  KESTRO_REFLECTED(Image)

 public:
  std::shared_ptr<Render::Sprite> sprite;
  // Drawn instead of `sprite` when set (buttons swap pictures without losing the original).
  std::shared_ptr<Render::Sprite> overrideSprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool fillCenter = true;
  bool preserveAspect = false;

  const std::shared_ptr<Render::Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
  void SetFillAmount(float value);
  // Sizes the rectangle to the sprite's pixel size (one canvas unit per pixel).
  void SetNativeSize();

  void PopulateMesh(GraphicMesh& mesh) const override;

 private:
  void Simple(GraphicMesh& mesh, const Rect& r) const;
  void Sliced(GraphicMesh& mesh, const Rect& r) const;
  void Filled(GraphicMesh& mesh, const Rect& r) const;
};

}  // namespace Engine::UI

KESTRO_DECLARE_ENUM(Engine::UI::ImageType)
KESTRO_DECLARE_ENUM(Engine::UI::FillMethod)
