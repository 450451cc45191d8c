/*
 * Turns the frame's pointer events into handler calls on objects, keeping the state of a single
 * gesture in data_ between events. Each press or release is preceded by Move, so position and
 * delta are current when handlers run. Press picks the objects that will receive the up, click and
 * drag calls, Move and Release then use those rather than whatever lies under the pointer, and
 * Release clears them. Handlers may destroy objects, so OnObjectDestroyed empties the pointers
 * kept here.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

namespace {

// Handlers of kind I on one object, collected first so callbacks may change the object.
template <class I>
std::vector<I*> HandlersOn(Object* o) {
  std::vector<I*> out;
  // A null or destroyed object has no handlers, so Execute may be called with an empty target and
  // does nothing.
  if (!o || o->IsDestroyed()) return out;
  for (const auto& c : o->components())
    if (c->IsActiveAndEnabled())
      if (auto* h = dynamic_cast<I*>(c.get())) out.push_back(h);
  return out;
}

// Climbs from the hit graphic's object to the nearest one that has a live handler, which is how a
// press on a label reaches the button above it.
template <class I>
Object* HandlerObject(Object* start) {
  for (Object* o = start; o; o = o->parent())
    if (!HandlersOn<I>(o).empty()) return o;
  return nullptr;
}

template <class I, class F>
bool Execute(Object* o, F&& call) {
  const auto handlers = HandlersOn<I>(o);
  for (I* h : handlers) call(*h);
  return !handlers.empty();
}

// Calls the handlers of the nearest object only; parents further up are not told.
template <class I, class F>
Object* ExecuteHierarchy(Object* start, F&& call) {
  Object* target = HandlerObject<I>(start);
  if (target) Execute<I>(target, call);
  return target;
}

// The edges count as inside. Point and clip must both be in canvas units.
bool InsideClip(const CanvasEntry& e, glm::vec2 p) {
  return !e.clipped || (p.x >= e.clip.x && p.y >= e.clip.y && p.x <= e.clip.z && p.y <= e.clip.w);
}

}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(World& world, glm::vec2 point) {
  std::vector<Graphic*> hits;
  auto canvases = Canvas::All(world);
  // Canvases and entries come in drawing order, bottom first, so both are read backwards to put
  // the top-most graphic first. The drawn flag is not looked at, so hidden mask graphics can be
  // hit.
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const auto& entries = (*c)->CollectEntries();
    for (auto e = entries.rbegin(); e != entries.rend(); ++e)
      if (e->blocksRaycasts && e->graphic->raycastTarget() && InsideClip(*e, point) && e->graphic->Raycast(point))
        hits.push_back(e->graphic);
  }
  return hits;
}

Graphic* EventSystem::Raycast(World& world, glm::vec2 point) {
  auto hits = RaycastAll(world, point);
  return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverUI(World& world) const {
  return Raycast(world, world.input().pointerPosition()) != nullptr;
}

Object* EventSystem::HitObject(World& world, glm::vec2 position) const {
  Graphic* g = Raycast(world, position);
  return g ? &g->object() : nullptr;
}

void EventSystem::InputStep(World& world) {
  if (!enabled) return;
  for (const InputEvent& e : world.input().frameEvents()) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        if (data_.pressed) Release(world, data_.position);  // one touch: a second press ends the first
        Move(world, e.position);
        Press(world, e.position);
        break;
      case InputEvent::Type::PointerMove:
        Move(world, e.position);
        break;
      case InputEvent::Type::PointerUp:
        if (!data_.pressed) break;
        // Lets a drag receive the last stretch of movement before it ends.
        Move(world, e.position);
        Release(world, e.position);
        break;
      default:
        break;
    }
  }
}

void EventSystem::Move(World& world, glm::vec2 position) {
  data_.delta = position - data_.position;
  data_.position = position;
  // Without a press only position and delta are kept up to date, and no hit test is made.
  if (!data_.pressed) return;
  UpdateEnter(HitObject(world, position));
  if (!data_.pointerDrag) return;
  // The distance is measured from the press, not from the last move. With a threshold of 10, a
  // press at 100, 100 followed by 106, 100 is 6 away and waits; 106, 108 is exactly 10 away and
  // starts the drag, whose first OnDrag carries the delta 0, 8.
  if (!data_.dragging && glm::length(position - data_.pressPosition) >= dragThreshold) {
    Execute<IBeginDragHandler>(data_.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    data_.dragging = true;
    // A drag takes the gesture over: the pressed control is released and cannot click.
    if (data_.pointerPress && data_.pointerPress != data_.pointerDrag) {
      Execute<IPointerUpHandler>(data_.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
      data_.eligibleForClick = false;
      // Cleared so that Release does not send a second up. When one object handles both press and
      // drag, this branch is skipped and it can still be clicked.
      data_.pointerPress = nullptr;
    }
  }
  // A pointer that did not move (a release where it already was) does not drag.
  if (data_.dragging && data_.pointerDrag && data_.delta != glm::vec2(0.0f))
    Execute<IDragHandler>(data_.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Press(World& world, glm::vec2 position) {
  Object* hit = HitObject(world, position);
  data_.pressed = true;
  data_.delta = glm::vec2(0.0f);
  data_.pressPosition = position;
  data_.eligibleForClick = true;
  data_.dragging = false;
  UpdateEnter(hit);
  Object* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  // An object with only a click handler still has to be remembered, or Release would have nothing
  // to compare its click target with.
  if (!pressed) pressed = HandlerObject<IPointerClickHandler>(hit);
  data_.pointerPress = pressed;
  data_.rawPointerPress = hit;
  data_.pointerDrag = HandlerObject<IDragHandler>(hit);
  Object* selectable = HandlerObject<ISelectHandler>(hit);
  // Pressing the selected object again does not repeat OnSelect. Pressing where no select handler
  // is found sets the selection to null.
  if (selectable != selected_) {
    selected_ = selectable;
    Execute<ISelectHandler>(selectable, [&](ISelectHandler& h) { h.OnSelect(data_); });
  }
}

void EventSystem::Release(World& world, glm::vec2 position) {
  Object* hit = HitObject(world, position);
  UpdateEnter(hit);
  Object* pressed = data_.pointerPress;
  Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  Object* clickTarget = HandlerObject<IPointerClickHandler>(hit);
  // Both ends are resolved to a handler object, so pressing a button's label and releasing on its
  // icon still clicks the button. If a child with its own down handler took the press, a click
  // handler on its parent does not fire.
  if (pressed && pressed == clickTarget && data_.eligibleForClick)
    Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  if (data_.dragging && data_.pointerDrag)
    Execute<IEndDragHandler>(data_.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  // The gesture is cleared only after the up, click and end-drag calls, which can therefore still
  // read it.
  data_.pressed = false;
  data_.dragging = false;
  data_.eligibleForClick = false;
  data_.pointerPress = nullptr;
  data_.rawPointerPress = nullptr;
  data_.pointerDrag = nullptr;
  UpdateEnter(nullptr);  // a lifted finger hovers nothing
}

void EventSystem::UpdateEnter(Object* target) {
  Object* old = data_.pointerEnter;
  if (old == target) return;
  // Objects above both keep the pointer; only the branches that changed hear about it.
  auto isAncestorOrSelf = [](Object* a, Object* of) {
    for (Object* o = of; o; o = o->parent())
      if (o == a) return true;
    return false;
  };
  // Nearest object that holds both the old and the new target. Going from A to B under one panel,
  // A exits and B enters while the panel hears nothing. With a null target there is none, so the
  // whole old chain exits.
  Object* common = nullptr;
  for (Object* o = old; o && target; o = o->parent())
    if (isAncestorOrSelf(o, target)) {
      common = o;
      break;
    }
  // Set before the calls, so handlers already see the new target.
  data_.pointerEnter = target;
  for (Object* o = old; o && o != common; o = o->parent())
    Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
  for (Object* o = target; o && o != common; o = o->parent())
    Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
}

void EventSystem::OnObjectDestroyed(Object& object) {
  // The pressed and dragging flags stay as they are; the rest of the gesture runs on null targets,
  // which are skipped.
  for (Object** p : {&data_.pointerEnter, &data_.pointerPress, &data_.rawPointerPress, &data_.pointerDrag, &selected_})
    if (*p == &object) *p = nullptr;
}

}  // namespace Engine::UI
