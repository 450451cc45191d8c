/*
 * Drives a button with simulated pointer input and checks what follows: its own callbacks, the
 * framework's button events, and the colour, scale, content offset and sprite it shows. The
 * Buttons fixture binds a listener to the button and notes the framework events in a separate
 * list, since either set can fire without the other. Down, Move and Up each send one input and run
 * a frame, so a test sees the handled result. The last two tests use their own worlds, for
 * callback checks on waking and for the scrolling texture.
 */
#include "framework/scene/ui/Button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/ui/RawImage.h"
#include "framework/core/Events.h"
#include "framework/scene/ui/ParticlesButton.h"
#include "tests/framework/scene/PresentationFixture.h"

namespace Kestro::Testing {

// Receives a button's callbacks by name.
class ButtonListener : public Engine::Behaviour {
  KESTRO_REFLECTED(ButtonListener)

 public:
  std::vector<std::string> calls;
  void OnDown() { calls.push_back("down"); }
  void OnUp() { calls.push_back("up"); }
  void OnClick() { calls.push_back("click"); }
  void OnHold() { calls.push_back("hold"); }
};

KESTRO_TYPE(ButtonListener, "Kestro.Testing.ButtonListener", Engine::Behaviour)
void ButtonListener::Reflect(Engine::TypeBuilder<ButtonListener>& t) {
  // The button's callbacks name their methods by these strings.
  t.method("OnDown", &ButtonListener::OnDown)
      .method("OnUp", &ButtonListener::OnUp)
      .method("OnClick", &ButtonListener::OnClick)
      .method("OnHold", &ButtonListener::OnHold);
}

namespace {

using ::testing::ElementsAre;
using Engine::Color;
using Entities::Button;

const Color normal{1, 1, 1, 1};
// Alpha differs from the normal colour as well, so a fade that left alpha alone would fail the
// check.
const Color pressed{0.5f, 0.5f, 0.5f, 0.5f};

// A button at (100, 100)..(300, 300) with one child, its callbacks bound to a listener, and the
// framework's button events noted.
struct Buttons : PresentationWorld {
  Button& button;
  Engine::Object& child;
  ButtonListener& listener;
  std::vector<std::string> events;

  Buttons()
      : button(MakeButton<>(nullptr, "button", 100, 100)),
        child(MakeRect(&button.transform(), "label", 20, 20)),
        listener(world().CreateObject("listener").AddComponent<ButtonListener>()) {
    button.normalColor = normal;
    button.pressedColor = pressed;
    button.fadeDuration = 0.1f;
    button.targetGraphic->SetColor(normal);
    button.isDependentContent = true;
    // The child moves by this offset while the button is pressed and returns when the press ends
    // or leaves the button.
    button.contentOffset = {0, -10, 0};
    // One listener serves all four callback lists. The empty component name in each entry leaves
    // the method name to find the receiver.
    Engine::Object* target = &listener.object();
    button.pointerDown = {{target, "", "OnDown", ""}};
    button.pointerUp = {{target, "", "OnUp", ""}};
    button.pointerClick = {{target, "", "OnClick", ""}};
    button.pointerMove = {{target, "", "OnHold", ""}};
    // The three events share one list, so their order relative to each other can be checked.
    Events::ButtonDown() += Subscriber<>([this] { events.push_back("ButtonDown"); });
    Events::ButtonUp() += Subscriber<>([this] { events.push_back("ButtonUp"); });
    Events::ButtonClicked() += Subscriber<>([this] { events.push_back("ButtonClicked"); });
    Frames(1);
  }
  void Down(glm::vec2 p) {
    // The frame that follows lets the event system handle the input; without it the button would
    // not have changed yet.
    world().input().PointerDown(p);
    Frames(1);
  }
  void Move(glm::vec2 p) {
    world().input().PointerMove(p);
    Frames(1);
  }
  void Up(glm::vec2 p) {
    world().input().PointerUp(p);
    Frames(1);
  }
  glm::vec3 ChildPosition() const { return child.transform().localPosition(); }
  Color GraphicColor() const { return button.targetGraphic->color(); }
};

// Compares with a small tolerance, because a fade reaches its end colour through float arithmetic.
void ExpectColor(const Color& actual, const Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4f);
  EXPECT_NEAR(actual.g, expected.g, 1e-4f);
  EXPECT_NEAR(actual.b, expected.b, 1e-4f);
  EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

TEST(Button, ATapCallsDownUpClickAndRaisesTheFrameworkEvents) {
  Buttons b;
  const glm::vec3 rest = b.ChildPosition();
  b.Down({150, 150});
  EXPECT_TRUE(b.button.active);
  EXPECT_TRUE(b.button.isPressed);
  EXPECT_EQ(b.ChildPosition(), rest + glm::vec3(0, -10, 0));
  // Twice the 0.1 s fade, so the colour has settled.
  b.Seconds(0.2f);
  ExpectColor(b.GraphicColor(), pressed);  // faded, alpha included
  b.Up({160, 150});
  EXPECT_FALSE(b.button.active);
  EXPECT_EQ(b.ChildPosition(), rest);
  // A superset check, because the move callback adds "hold" entries while the button is held. The
  // framework events have no such extras and are compared exactly.
  EXPECT_THAT(b.listener.calls, ::testing::IsSupersetOf({"down", "up", "click"}));
  EXPECT_THAT(b.events, ElementsAre("ButtonDown", "ButtonUp", "ButtonClicked"));
  b.Seconds(0.2f);
  ExpectColor(b.GraphicColor(), normal);
}

TEST(Button, HoldingCallsTheMoveCallbacksEveryFrame) {
  Buttons b;
  b.Down({150, 150});
  // Drops what the press itself recorded, so that three frames must give exactly three holds.
  b.listener.calls.clear();
  b.Frames(3);
  EXPECT_THAT(b.listener.calls, ElementsAre("hold", "hold", "hold"));
  b.Up({150, 150});
  b.listener.calls.clear();
  b.Frames(2);
  EXPECT_TRUE(b.listener.calls.empty());
}

// Waits 0.2 s between press and release, longer than the fade, so a colour change started by the
// press would show.
TEST(Button, ADisabledButtonIgnoresThePressEntirely) {
  Buttons b;
  b.button.DisableInteractions();
  b.Down({150, 150});
  b.Seconds(0.2f);
  b.Up({150, 150});
  EXPECT_TRUE(b.listener.calls.empty());
  EXPECT_TRUE(b.events.empty());
  ExpectColor(b.GraphicColor(), normal);
  EXPECT_FALSE(b.button.isPressed);
  EXPECT_FALSE(b.button.active);
}

TEST(Button, DraggingOffAndReleasingMovesTheContentBackAndRaisesNoClick) {
  Buttons b;
  const glm::vec3 rest = b.ChildPosition();
  b.Down({150, 150});
  b.Move({600, 600});  // off the button
  // Two separate states: active lasts from the press until the release wherever the pointer is,
  // while isPressed ends as soon as the pointer leaves the button.
  EXPECT_TRUE(b.button.active);
  EXPECT_FALSE(b.button.isPressed);
  EXPECT_EQ(b.ChildPosition(), rest);
  b.Up({600, 600});
  EXPECT_FALSE(b.button.active);
  EXPECT_EQ(b.ChildPosition(), rest);  // moved back once, not twice
  // The release is still reported off the button; only the click is missing.
  EXPECT_THAT(b.events, ElementsAre("ButtonDown", "ButtonUp"));
  EXPECT_THAT(b.listener.calls, ::testing::Not(::testing::Contains(std::string("click"))));
  b.Seconds(0.2f);
  ExpectColor(b.GraphicColor(), normal);
}

// The flag silences the framework's shared events only; the callbacks set on this button still
// run.
TEST(Button, DisabledStaticHandlersStillCallTheButtonsOwnCallbacks) {
  Buttons b;
  b.button.disableStaticHandlers = true;
  b.Down({150, 150});
  b.Up({150, 150});
  EXPECT_TRUE(b.events.empty());
  EXPECT_THAT(b.listener.calls, ::testing::IsSupersetOf({"down", "up", "click"}));
}

TEST(Button, AQuickReleaseStopsThePressAnimationBeforeStartingItsOwn) {
  Buttons b;
  b.button.buttonScale.onPointerDown = {0.9f, 0.1f};
  b.button.buttonScale.onPointerUp = {1.0f, 0.1f};
  b.Down({150, 150});
  // Three frames are shorter than the 0.1 s tween, so the scale lies strictly between 1.0 and 0.9
  // when the release comes.
  b.Frames(3);  // part of the way down
  const float partway = b.button.transform().localScale().x;
  EXPECT_LT(partway, 1.0f);
  EXPECT_GT(partway, 0.9f);
  b.Up({150, 150});
  int named = 0;
  // Adds one for each tween that carries the scale animation's name. A press tween still alive
  // beside the release tween would make it two, and both would write the same scale.
  for (auto* s : b.button.GetTweens()) named += s->id() == Button::buttonScaleAnimationTweenName;
  EXPECT_EQ(named, 1);
  b.Seconds(0.3f);
  EXPECT_NEAR(b.button.transform().localScale().x, 1.0f, 1e-4f);
}

TEST(Button, LosingFocusWhilePressedPutsTheButtonBackAtRest) {
  Buttons b;
  b.button.buttonScale.onPointerDown = {0.9f, 0.5f};
  b.Down({150, 150});
  b.Frames(5);
  // Five frames into a 0.5 s press animation. The colour and scale must be back at rest when the
  // call returns, with no frame run in between.
  b.world().ApplicationFocus(false);
  EXPECT_FALSE(b.button.isPressed);
  ExpectColor(b.GraphicColor(), normal);
  EXPECT_EQ(b.button.transform().localScale(), glm::vec3(1.0f));
  // Outlasts the 0.5 s animation, so a tween that survived would have changed the scale again.
  b.Seconds(0.6f);
  EXPECT_EQ(b.button.transform().localScale(), glm::vec3(1.0f));  // the animation is gone
  ExpectColor(b.GraphicColor(), normal);
}

TEST(Button, ReenablingRestoresTheLastSpriteSetOnIt) {
  Buttons b;
  auto* image = b.button.GetComponent<Engine::UI::Image>();
  // The name is the last part of the sprite's path, so "Sprites/Face" reads as "Face"; with no
  // override it is empty.
  auto shown = [image] { return image->overrideSprite ? image->overrideSprite->name : std::string(); };
  b.button.buttonSprites.onDisabled = "Sprites/Disabled";
  b.button.SetSprite("Sprites/Face");
  EXPECT_EQ(shown(), "Face");
  b.button.DisableInteractions();
  EXPECT_FALSE(b.button.IsInteractable());
  EXPECT_EQ(shown(), "Disabled");
  b.button.EnableInteractions();
  EXPECT_TRUE(b.button.IsInteractable());
  EXPECT_EQ(shown(), "Face");
  // SetSprite also stores its path as the enabled sprite, which is how enabling finds the face
  // again after the disabled one was shown.
  EXPECT_EQ(b.button.buttonSprites.onEnabled, "Sprites/Face");
  b.button.SetInteractions(false);
  EXPECT_FALSE(b.button.interactable);
}

TEST(Button, CallbacksNamingMissingMethodsAreReportedWhenTheButtonWakes) {
  PresentationWorld w;
  auto& listener = w.world().CreateObject("listener").AddComponent<ButtonListener>();
  // Holds back waking until EndConstruction, so the callbacks are already filled in when the
  // button checks them.
  w.world().BeginConstruction();  // as a template sets fields before waking its components
  auto& button = w.MakeButton<>(nullptr, "play");
  button.pointerClick = {{&listener.object(), "", "OnClick", ""}, {&listener.object(), "", "OnClik", ""}};
  button.pointerUp = {{nullptr, "", "OnUp", ""}};
  w.world().EndConstruction();
  EXPECT_TRUE(w.world().log().Contains("Button \"canvas/play\" pointerClick[1]: \"listener\" has no method \"OnClik\""));
  EXPECT_TRUE(w.world().log().Contains("Button \"canvas/play\" pointerUp[0]: no target for \"OnUp\""));
  // The index in a message is the position in the list: entry 0 names a real method and stays
  // unmentioned, while entry 1 is reported.
  EXPECT_FALSE(w.world().log().Contains("pointerClick[0]"));
}

TEST(ParticlesButton, ScrollsItsTextureBySpeedPerSecond) {
  PresentationWorld w;
  auto& button = w.MakeButton<Entities::ParticlesButton>(nullptr, "shiny", 0, 0);
  auto& sparkle = w.MakeRect(&button.transform(), "sparkles", 0, 0);
  button.image = &sparkle.AddComponent<Engine::UI::RawImage>();
  button.speed = 0.5f;
  button.particleAngle = 30.0f;
  w.Frames(1);  // started; the first update scrolls one frame
  // Read after the first update so that its scroll is left out. The next 60 frames make one
  // second, and at a speed of 0.5 the coordinate moves by 0.5.
  const float start = button.yUVCoordinate;
  w.Frames(60);
  EXPECT_NEAR(button.yUVCoordinate - start, 0.5f, 1e-3f);
  EXPECT_NEAR(button.image->uvRect.y, button.yUVCoordinate, 1e-6f);
  EXPECT_NEAR(button.image->transform().localEulerAngles().z, 30.0f, 1e-3f);
}

}  // namespace
}  // namespace Kestro::Testing
