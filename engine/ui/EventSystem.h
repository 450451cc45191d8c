#pragma once
// Routes the frame's pointer events to the canvas (one touch only; the mouse is the finger, so
// there is no hover without a press). At the input step each pointer event is hit-tested against
// every canvas: the top-most graphic (the last drawn) that is a raycast target, contains the point,
// lies inside all its masks and is not under a canvas group that stops raycasts. Then:
//   press    enter on the hit chain, down to the nearest down handler (else the click handler
//            becomes the pressed object), select on the nearest select handler
//   move     enter/exit as the pointer crosses objects; past dragThreshold, begin-drag then drag
//            on the nearest drag handler (a press elsewhere then gets its up and loses its click)
//   release  up to the pressed object wherever the pointer is (pointerEnter holds the object
//            under it), click when released over the pressed object, end-drag, then exit
// Add it with world.AddSubsystem<EventSystem>().
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Subsystem.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::UI {

class EventSystem : public Subsystem {
 public:
  float dragThreshold = 10.0f;  // canvas units
  bool enabled = true;

  void InputStep(World& world) override;
  void OnObjectDestroyed(Object& object) override;

  // Graphics under a canvas point that accept hits, top-most first.
  static std::vector<Graphic*> RaycastAll(World& world, glm::vec2 point);
  static Graphic* Raycast(World& world, glm::vec2 point);
  // Whether the pointer is over a graphic that accepts hits (for full-screen controls that must
  // ignore touches meant for the interface).
  bool IsPointerOverUI(World& world) const;

  const PointerEventData& pointer() const { return data_; }
  Object* currentSelected() const { return selected_; }

 private:
  void Move(World& world, glm::vec2 position);
  void Press(World& world, glm::vec2 position);
  void Release(World& world, glm::vec2 position);
  void UpdateEnter(Object* target);
  Object* HitObject(World& world, glm::vec2 position) const;

  PointerEventData data_;
  Object* selected_ = nullptr;
};

}  // namespace Engine::UI
