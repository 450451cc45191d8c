/*
 * Drives a pointer through whole frames of a small UI world and checks which objects receive which
 * callbacks, in what order, and how a scroll view moves its content. Handler components append to
 * one journal owned by the fixture, so a test reads as a script of pointer moves followed by the
 * expected sequence. The fixture registers the event system with the world, and Down, MoveTo and
 * Up feed input and then run a frame, which is when the callbacks arrive. The scroll tests reuse
 * that path with a viewport and a taller list. Positions are in canvas units with y growing
 * upward.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CanvasFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

namespace {

using Engine::Color;
using Engine::UI::PointerEventData;
using Journal = std::vector<std::string>;

// Notes every pointer callback as "<object>.<callback>".
class Recorder : public Engine::Behaviour,
                 public Engine::UI::IPointerDownHandler,
                 public Engine::UI::IPointerUpHandler,
                 public Engine::UI::IPointerClickHandler,
                 public Engine::UI::IPointerEnterHandler,
                 public Engine::UI::IPointerExitHandler,
                 public Engine::UI::ISelectHandler {
 public:
  // Must be set before the first pointer event, since Note dereferences it without a check;
  // EventFixture::Button does this.
  Journal* journal = nullptr;
  std::string upHovered;  // the hovered object's name at the last release
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  // Reads pointerEnter during the callback, because the hover is cleared once the release is
  // finished. An empty string means that nothing was hovered.
  void OnPointerUp(PointerEventData& d) override {
    Note("up");
    upHovered = d.pointerEnter ? d.pointerEnter->name() : "";
  }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnSelect(PointerEventData&) override { Note("select"); }

 private:
  void Note(const char* what) { journal->push_back(name() + "." + what); }
};

// Its entries carry no object name, unlike those of Recorder, so "begin", "drag" and "end" stand
// out when both write to one journal.
class DragRecorder : public Engine::Behaviour,
                     public Engine::UI::IBeginDragHandler,
                     public Engine::UI::IDragHandler,
                     public Engine::UI::IEndDragHandler {
 public:
  Journal* journal = nullptr;
  std::vector<glm::vec2> deltas;
  void OnBeginDrag(PointerEventData&) override { journal->push_back("begin"); }
  void OnDrag(PointerEventData& d) override {
    journal->push_back("drag");
    deltas.push_back(d.delta);
  }
  void OnEndDrag(PointerEventData&) override { journal->push_back("end"); }
};

// The world comes from the base class and is therefore built before the events reference is bound
// to the subsystem added to it. Handlers keep the address of journal, so tests clear the vector in
// place.
struct EventFixture : UiTest::CanvasFixture {
  Engine::UI::EventSystem& events;
  Journal journal;
  EventFixture() : events(world.AddSubsystem<Engine::UI::EventSystem>()) {}

  // Puts the image that the raycast hits and the recorder that handles the event on the same
  // object. With a parent, x and y count from the parent's lower-left corner.
  Recorder& Button(const std::string& name, float x, float y, float w, float h, Engine::Transform* parent = nullptr) {
    auto& img = Box(name, x, y, w, h, Color(1, 1, 1), parent);
    auto& r = img.object().AddComponent<Recorder>();
    r.journal = &journal;
    return r;
  }
  // These three helpers run a frame after every input change, so a press and its release do not
  // fall into the same frame.
  void Down(glm::vec2 p) { world.input().PointerDown(p); world.Frame(); }
  void MoveTo(glm::vec2 p) { world.input().PointerMove(p); world.Frame(); }
  void Up(glm::vec2 p) { world.input().PointerUp(p); world.Frame(); }
};

TEST(EventSystem, ClickIsPressAndReleaseOnTheSameObject) {
  EventFixture f;
  f.Button("a", 0, 0, 200, 200);
  f.Button("b", 300, 0, 200, 200);
  f.Down({100, 100});
  // The release is about 11 units away from the press but still on a, so it counts as a click.
  f.Up({110, 105});
  // The hover ends with the release, which is why exit comes last and the next press starts with a
  // new enter.
  EXPECT_EQ(f.journal, (Journal{"a.enter", "a.down", "a.select", "a.up", "a.click", "a.exit"}));
  f.journal.clear();
  // pressed on a, released on b: up goes to a (with b hovered), no click anywhere
  f.Down({100, 100});
  f.MoveTo({400, 100});
  f.Up({400, 100});
  // There is no a.select this time: a was selected by the first press, and pressing it again does
  // not repeat the callback.
  EXPECT_EQ(f.journal, (Journal{"a.enter", "a.down", "a.exit", "b.enter", "a.up", "b.exit"}));
  EXPECT_EQ(f.world.Find("a")->GetComponent<Recorder>()->upHovered, "b");
}

TEST(EventSystem, EventsGoToTheNearestHandlerUpTheTree) {
  EventFixture f;
  auto& parent = f.Button("parent", 0, 0, 500, 500);
  // The icon has a graphic but no handler. It is what the pointer hits, and the events climb from
  // it to the parent.
  f.Box("icon", 100, 100, 100, 100, Color(1, 1, 1), &parent.transform());
  f.Down({150, 150});
  f.Up({150, 150});
  EXPECT_EQ(f.journal, (Journal{"parent.enter", "parent.down", "parent.select", "parent.up", "parent.click", "parent.exit"}));
}

TEST(EventSystem, TopMostGraphicWinsAndGroupsOrMasksCanLetThePointerThrough) {
  EventFixture f;
  f.Button("below", 0, 0, 500, 500);
  auto& above = f.Button("above", 0, 0, 500, 500);
  EXPECT_EQ(&Engine::UI::EventSystem::Raycast(f.world, {100, 100})->object(), &above.object());
  // Raycast gives the front hit alone, while RaycastAll also reports the covered one.
  EXPECT_EQ(Engine::UI::EventSystem::RaycastAll(f.world, {100, 100}).size(), 2u);

  // a group that does not block raycasts lets the pointer reach what is below
  auto& group = above.object().AddComponent<Engine::UI::CanvasGroup>();
  group.blocksRaycasts = false;
  EXPECT_EQ(Engine::UI::EventSystem::Raycast(f.world, {100, 100})->object().name(), "below");
  // Restored so that the next check depends on the raycast target flag alone.
  group.blocksRaycasts = true;

  // a graphic that is no raycast target is skipped too
  above.object().GetComponent<Engine::UI::Image>()->SetRaycastTarget(false);
  EXPECT_EQ(Engine::UI::EventSystem::Raycast(f.world, {100, 100})->object().name(), "below");

  // a masked child only counts inside its mask
  auto& viewport = f.Placed("viewport", 600, 0, 200, 200);
  viewport.object().AddComponent<Engine::UI::RectMask2D>();
  f.Button("item", 0, 0, 400, 400, &viewport);
  // The item spans 600 to 1000 across and 0 to 400 up, but the mask ends at 800 and 200. So (700,
  // 100) hits it, while (900, 300) lies on the item and still misses.
  EXPECT_EQ(Engine::UI::EventSystem::Raycast(f.world, {700, 100})->object().name(), "item");
  EXPECT_EQ(Engine::UI::EventSystem::Raycast(f.world, {900, 300}), nullptr);

  // inactive objects are not hit
  f.world.Find("below")->SetActive(false);
  // The graphic of "above" is still no raycast target, so hiding "below" leaves nothing at this
  // point.
  EXPECT_EQ(Engine::UI::EventSystem::Raycast(f.world, {100, 100}), nullptr);
}

TEST(EventSystem, TellsWhetherThePointerIsOverTheInterface) {
  EventFixture f;
  f.Button("a", 0, 0, 200, 200);
  // Hovering is enough here; no press is needed for the answer.
  f.MoveTo({100, 100});
  EXPECT_TRUE(f.events.IsPointerOverUI(f.world));
  f.MoveTo({800, 1500});
  EXPECT_FALSE(f.events.IsPointerOverUI(f.world));
}

TEST(EventSystem, DragBeginsPastTheThresholdAndTakesTheClickAway) {
  EventFixture f;
  // The drag handler sits on the area behind the button, so the press and the drag go to different
  // objects: the button takes the press, its parent the drag.
  auto& area = f.Box("area", 0, 0, 1000, 1000, Color(1, 1, 1));
  auto& drag = area.object().AddComponent<DragRecorder>();
  drag.journal = &f.journal;
  f.Button("button", 100, 100, 200, 200, &area.transform());
  f.Down({200, 200});
  f.MoveTo({203, 200});  // below the threshold: no drag yet
  EXPECT_EQ(f.journal, (Journal{"button.enter", "button.down", "button.select"}));
  // 30 units from the press is past the threshold. This one frame brings begin, the early
  // button.up and the first drag.
  f.MoveTo({200, 230});
  f.MoveTo({200, 260});
  f.Up({200, 260});
  // The button gets its up when the drag starts, so the real release sends it neither a second up
  // nor a click. Its exit still waits for the release, because (200, 260) is inside the button.
  EXPECT_EQ(f.journal, (Journal{"button.enter", "button.down", "button.select", "begin", "button.up", "drag", "drag",
                                "end", "button.exit"}));
  ASSERT_EQ(drag.deltas.size(), 2u);
  // The second delta is the step from 230 to 260, not the distance from the press.
  EXPECT_EQ(drag.deltas[1], glm::vec2(0, 30));
}

TEST(EventSystem, ReleaseWithoutPressAndDestroyedTargetsAreHarmless) {
  EventFixture f;
  auto& a = f.Button("a", 0, 0, 200, 200);
  f.Up({100, 100});
  EXPECT_TRUE(f.journal.empty());
  f.Down({100, 100});
  // The reference a must not be used after this. The frame that follows lets the event system run
  // once with the pressed object gone.
  f.world.Destroy(a.object());
  f.world.Frame();
  f.Up({100, 100});
  // Neither up, click nor exit is delivered for the destroyed object.
  EXPECT_EQ(f.journal, (Journal{"a.enter", "a.down", "a.select"}));
  EXPECT_EQ(f.events.pointer().pointerPress, nullptr);
}

// A 1000 high viewport over a 3000 high list leaves 2000 units to scroll. The view carries the
// image, so it is what the pointer hits, and the ScrollRect on the same object takes the drag.
struct ScrollFixture : EventFixture {
  Engine::UI::ScrollRect* scroll = nullptr;
  Engine::UI::RectTransform* content = nullptr;
  explicit ScrollFixture(Engine::UI::MovementType type, bool inertia) {
    auto& view = Box("view", 0, 0, 1000, 1000, Color(1, 1, 1));
    view.object().AddComponent<Engine::UI::RectMask2D>();
    auto& c = Rect("content", &view.transform());
    c.SetAnchors({0, 1}, {1, 1});  // full width, top-anchored list 3000 high
    // With the pivot on the top edge, anchoredPosition.y is 0 at the start of the list and 2000 at
    // its end.
    c.SetPivot({0.5f, 1});
    c.SetSizeDelta({0, 3000});
    content = &c;
    scroll = &view.object().AddComponent<Engine::UI::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = type;
    scroll->inertia = inertia;
  }
};

TEST(ScrollRect, ContentFollowsTheFingerAndReportsDragBeginAndEnd) {
  ScrollFixture f(Engine::UI::MovementType::Clamped, false);
  int begun = 0, ended = 0;
  f.scroll->onBeginDrag = [&] { ++begun; };
  f.scroll->onEndDrag = [&] { ++ended; };
  f.Down({500, 200});
  // One move is enough to begin the drag, and its full 300 units reach the content: the threshold
  // is not subtracted.
  f.MoveTo({480, 500});
  EXPECT_EQ(begun, 1);
  EXPECT_TRUE(f.scroll->dragging());
  EXPECT_EQ(f.content->anchoredPosition(), glm::vec2(0, 300));  // vertical only, exactly the finger's travel
  f.MoveTo({480, 700});
  EXPECT_EQ(f.content->anchoredPosition(), glm::vec2(0, 500));
  f.Up({480, 700});
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(f.scroll->dragging());
  // The vertical value is 1 at the top and 0 at the end: 1 - 500 / 2000 = 0.75.
  EXPECT_NEAR(f.scroll->normalizedPosition().y, 0.75f, 1e-4f);  // 500 of 2000 from the top
  // clamped: dragging past the end stops at the end
  f.Down({500, 100});
  f.MoveTo({500, 900});
  // This drag starts from 500, so unclamped it would reach 500 + 2800 = 3300.
  f.MoveTo({500, 2900});
  EXPECT_FLOAT_EQ(f.content->anchoredPosition().y, 2000.0f);
  f.Up({500, 2900});
}

TEST(ScrollRect, ElasticContentSpringsBackAfterRelease) {
  ScrollFixture f(Engine::UI::MovementType::Elastic, false);
  f.Down({500, 900});
  f.MoveTo({500, 500});
  f.MoveTo({500, 300});  // pulled down past the top by 600
  const float pulled = f.content->anchoredPosition().y;
  EXPECT_LT(pulled, 0.0f);
  EXPECT_GT(pulled, -600.0f);  // resistance: it moves less than the finger
  f.Up({500, 300});
  // The spring needs frames to act, and it works with inertia switched off.
  for (int i = 0; i < 60; ++i) f.world.Frame();
  EXPECT_NEAR(f.content->anchoredPosition().y, 0.0f, 0.5f);
}

TEST(ScrollRect, InertiaKeepsTheContentGlidingAndSlowing) {
  ScrollFixture f(Engine::UI::MovementType::Clamped, true);
  f.Down({500, 100});
  // Ten equal steps give a steady speed to release with. The travel of 500 leaves 1500 units
  // before the clamp.
  for (int y = 150; y <= 600; y += 50) f.MoveTo({500, static_cast<float>(y)});
  f.Up({500, 600});
  const float atRelease = f.content->anchoredPosition().y;
  f.world.Frame();
  // Read after one frame of gliding, so both speeds compared below belong to the time after the
  // release.
  const float v1 = f.scroll->velocity().y;
  for (int i = 0; i < 10; ++i) f.world.Frame();
  EXPECT_GT(f.content->anchoredPosition().y, atRelease);
  EXPECT_GT(v1, 0.0f);
  EXPECT_LT(f.scroll->velocity().y, v1);
}

}  // namespace
