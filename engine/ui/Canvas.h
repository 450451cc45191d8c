#pragma once
// The root of a user interface: a component on a root object whose transform is a layout
// rectangle. Canvas space is 1920 units high and as wide as the screen's aspect makes it, origin at
// the lower-left corner; one canvas unit is screen height / 1920 pixels. Graphics draw depth first
// in child order (children after their parent, later siblings on top); inactive objects and
// disabled graphics are skipped. Canvases draw by sortingOrder, then in creation order.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/GraphicMesh.h"

namespace Engine::UI {

// One graphic as the canvas sees it this frame: its group alpha, the clip of its masks and
// whether the pointer can reach it.
struct CanvasEntry {
  Graphic* graphic = nullptr;
  float groupAlpha = 1.0f;
  bool clipped = false;
  glm::vec4 clip{0.0f};  // canvas units: xMin, yMin, xMax, yMax
  bool blocksRaycasts = true;
  bool drawn = true;     // false for a mask graphic that is hidden
};

class Canvas : public Behaviour {
  KESTRO_REFLECTED(Canvas)

 public:
  static constexpr glm::vec2 referenceResolution{1080.0f, 1920.0f};

  int sortingOrder = 0;

  glm::ivec2 screenSize() const { return screenSize_; }
  void SetScreenSize(glm::ivec2 size);
  float scaleFactor() const { return static_cast<float>(screenSize_.y) / referenceResolution.y; }
  glm::vec2 size() const;  // canvas units
  RectTransform* rectTransform() const;

  // Sizes the root rectangle to the canvas and puts every layout rectangle below in step.
  void UpdateLayout();
  // Every graphic below, in drawing order (updates the layout first), in a list the canvas keeps
  // and refills on the next call: a pointer's hit test every move allocates nothing.
  const std::vector<CanvasEntry>& CollectEntries();
  // Appends this canvas's triangles to the list (screen pixels).
  void Build(CanvasDrawList& list);
  CanvasDrawList BuildDrawList();

  // Live canvases on root objects of the world, in drawing order.
  static std::vector<Canvas*> All(World& world);
  // The draw list of every canvas of the world, in order, over a screen of the given size.
  static CanvasDrawList BuildWorldDrawList(World& world);

  void Awake() override;

 private:
  void Walk(Transform& t, float alpha, bool clipped, glm::vec4 clip, bool blocks, std::vector<CanvasEntry>& out);

  glm::ivec2 screenSize_{1080, 1920};
  GraphicMesh scratch_;
  std::vector<CanvasEntry> entries_;
};

}  // namespace Engine::UI
