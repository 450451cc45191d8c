/*
 * Checks how platform input becomes game input: window pixels and touches are turned into canvas
 * units, and SDL events into the engine's own events. The mapping and display-choice functions are
 * tested on plain values and need no window; the event tests open a hidden one and skip themselves
 * where that fails. There, Translate feeds events into an Input, ApplyQueued takes them over as
 * the current frame, and only then do the tests read the events or key state. The last test runs
 * the frame pacer against the real clock.
 */
#include <SDL2/SDL.h>

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/PointerMapping.h"
#include "engine/platform/Window.h"

namespace {

using namespace Engine;
using namespace Engine::Platform;
using Type = InputEvent::Type;

TEST(PointerMapping, WindowPixelsBecomeCanvasUnitsFromTheBottomLeft) {
  // The canvas is 1920 units high, so a window 960 pixels high gives a scale of 2. Window y grows
  // downwards and canvas y upwards: pixel (270, 240) becomes (540, 1920 - 480) = (540, 1440).
  const glm::ivec2 window(540, 960);
  EXPECT_EQ(CanvasSize(window), glm::vec2(1080, 1920));
  EXPECT_EQ(WindowToCanvas({0, 0}, window), glm::vec2(0, 1920));
  EXPECT_EQ(WindowToCanvas({540, 960}, window), glm::vec2(1080, 0));
  EXPECT_EQ(WindowToCanvas({270, 240}, window), glm::vec2(540, 1440));
  // A wider window keeps the canvas 1920 high and widens it.
  EXPECT_EQ(CanvasSize({1920, 1080}), glm::vec2(1920.0f * 1920.0f / 1080.0f, 1920));
}

struct FitCase {
  const char* name;
  glm::ivec2 area;
  glm::ivec2 origin, size;  // expected
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitPictureTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitPictureTest, ThePortraitPictureIsAsLargeAsFitsAndCentred) {
  const auto& c = GetParam();
  const PictureRect fitted = FitPicture(c.area, {9, 16});
  EXPECT_EQ(fitted.origin, c.origin);
  EXPECT_EQ(fitted.size, c.size);
  EXPECT_LE(fitted.size.x, c.area.x);
  EXPECT_LE(fitted.size.y, c.area.y);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, FitPictureTest,
    ::testing::Values(FitCase{"SameShape", {540, 960}, {0, 0}, {540, 960}},
                      FitCase{"Landscape", {1920, 1080}, {656, 0}, {607, 1080}},
                      FitCase{"TallPhone", {1080, 2400}, {0, 240}, {1080, 1920}},
                      FitCase{"Square", {1000, 1000}, {219, 0}, {562, 1000}},
                      FitCase{"OnePixel", {1, 1}, {0, 0}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A zero aspect has no ratio to divide by, so it is a special value that leaves no bars at all.
TEST(PointerMapping, NoAspectFillsTheArea) {
  EXPECT_EQ(FitPicture({1920, 1080}, {0, 0}), (PictureRect{{0, 0}, {1920, 1080}}));
}

TEST(PointerMapping, PointsOnThePictureBecomeCanvasUnitsAndPointsOnTheBarsLandOnItsEdge) {
  const PictureRect picture = FitPicture({1920, 1080}, {9, 16});  // 607 wide from x = 656
  EXPECT_EQ(WindowToPicture({656, 1080}, picture), glm::vec2(0, 0));
  // One pixel is 1920 / 1080 canvas units, so the 607-pixel picture is about 1079.1 units wide,
  // not the full 1080, and its middle is at about 539.6.
  const glm::vec2 centre = WindowToPicture({656 + 607 / 2.0f, 540}, picture);
  EXPECT_NEAR(centre.x, 1920.0f * 607 / 1080 / 2, 0.01f);
  EXPECT_NEAR(centre.y, 960.0f, 0.01f);
  // x = 10 lies left of the picture's 656, so it is clamped to 0 instead of giving a negative
  // canvas x.
  EXPECT_EQ(WindowToPicture({10, 1080}, picture), glm::vec2(0, 0)) << "the left bar";
  EXPECT_EQ(WindowToPicture({1900, 0}, picture).y, 1920.0f) << "the right bar, at the top";
  EXPECT_NEAR(WindowToPicture({1900, 0}, picture).x, 1920.0f * 607 / 1080, 0.01f);
}

// The environment values go in as arguments, so the cases do not depend on the machine they run
// on. Null stands for an unset variable, and an empty string must give the same answer.
struct DisplayCase {
  const char* name;
  const char* videoDriver;
  const char* display;
  const char* wayland;
  const char* reason;     // "" when a window may be seen
  const char* preferred;  // the driver to ask for
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class NoDisplayTest : public ::testing::TestWithParam<DisplayCase> {};

// Among these cases x11 is preferred only when DISPLAY stands alone; a named driver or a Wayland
// display leaves the preference empty. A driver list is refused only if no entry can show a
// window, so "offscreen,x11" passes, and kmsdrm passes without any display variable.
TEST_P(NoDisplayTest, IsDecidedBeforeAWindowOpens) {
  const auto& c = GetParam();
  EXPECT_EQ(NoDisplayReason(c.videoDriver, c.display, c.wayland), c.reason);
  EXPECT_EQ(PreferredVideoDriver(c.videoDriver, c.display, c.wayland), c.preferred);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, NoDisplayTest,
    ::testing::Values(
        DisplayCase{"Nothing", nullptr, nullptr, nullptr, "no X11 or Wayland display: DISPLAY and WAYLAND_DISPLAY are unset", ""},
        DisplayCase{"EmptyValues", "", "", "", "no X11 or Wayland display: DISPLAY and WAYLAND_DISPLAY are unset", ""},
        DisplayCase{"X11", nullptr, ":0", nullptr, "", "x11"},
        DisplayCase{"Wayland", nullptr, nullptr, "wayland-0", "", ""},
        DisplayCase{"Both", nullptr, ":0", "wayland-0", "", ""},
        DisplayCase{"Offscreen", "offscreen", ":0", nullptr, "SDL_VIDEODRIVER=offscreen shows no window", ""},
        DisplayCase{"Dummy", "dummy", nullptr, nullptr, "SDL_VIDEODRIVER=dummy shows no window", ""},
        DisplayCase{"ListWithAVisibleDriver", "offscreen,x11", ":0", nullptr, "", ""},
        DisplayCase{"KmsOnAConsole", "kmsdrm", nullptr, nullptr, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// gtest builds the fixture anew for each test, so queued events and held keys do not leak from one
// test into the next.
class WindowEvents : public ::testing::Test {
 protected:
  std::unique_ptr<Window> window;
  Input input;
  // A skip in SetUp keeps the test body from running, so the bodies can use window without a null
  // check. Only WindowError leads to a skip; another exception still fails the test.
  void SetUp() override {
    try {
      WindowSettings s;
      s.hidden = true;
      s.vsync = false;
      window = std::make_unique<Window>(s);
    } catch (const WindowError& e) {
      GTEST_SKIP() << "no window can be made here: " << e.what();
    }
  }
  // Returns a copy, so a test can keep one frame's events past the next ApplyQueued.
  std::vector<InputEvent> Apply() {
    input.ApplyQueued();
    return input.frameEvents();
  }
  // SDL_Event is a union, so the type decides which member is filled. Passing SDL_TOUCH_MOUSEID as
  // which marks a mouse event that SDL made out of a touch.
  SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels: (0.5, 0.25)
  // in a 540 x 960 window is pixel (270, 240).
  SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  SDL_Event KeyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
  }
};

TEST_F(WindowEvents, OpensPortraitAtTheDefaultSize) {
  EXPECT_EQ(window->size(), glm::ivec2(540, 960));
  // On a high-density display the drawable can have more pixels than the window size says, so this
  // is only a lower bound.
  EXPECT_GE(window->drawableSize().x, 540);
}

// At a scale of 2 the press at (270, 480) lands on (540, 1920 - 960) = (540, 960), and the move to
// x = 300 on 600.
TEST_F(WindowEvents, MouseIsTheFingerInCanvasUnits) {
  window->Translate(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480), input);
  window->Translate(Mouse(SDL_MOUSEMOTION, 300, 480), input);
  window->Translate(Mouse(SDL_MOUSEBUTTONUP, 300, 480), input);
  const auto events = Apply();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, Type::PointerDown);
  EXPECT_EQ(events[0].position, glm::vec2(540, 960));
  EXPECT_EQ(events[1].type, Type::PointerMove);
  EXPECT_EQ(events[1].position, glm::vec2(600, 960));
  EXPECT_EQ(events[2].type, Type::PointerUp);
}

// Six events go in and two come out. The mouse copies are dropped by their SDL_TOUCH_MOUSEID, or
// the touch would count twice, and a second finger adds nothing while the first is down.
TEST_F(WindowEvents, ATouchCountsOnceThoughSdlSendsItAsMouseToo) {
  window->Translate(Finger(SDL_FINGERDOWN, 0.5f, 0.25f), input);
  window->Translate(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID), input);
  window->Translate(Mouse(SDL_MOUSEMOTION, 270, 240, SDL_TOUCH_MOUSEID), input);
  window->Translate(Finger(SDL_FINGERDOWN, 0.1f, 0.1f), input);  // a second finger: one touch only
  window->Translate(Finger(SDL_FINGERUP, 0.5f, 0.25f), input);
  window->Translate(Mouse(SDL_MOUSEBUTTONUP, 270, 240, SDL_TOUCH_MOUSEID), input);
  const auto events = Apply();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, Type::PointerDown);
  EXPECT_EQ(events[0].position, glm::vec2(540, 1440));
  EXPECT_EQ(events[1].type, Type::PointerUp);
}

TEST_F(WindowEvents, EscapeIsBackAndSpaceIsSpace) {
  window->Translate(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), input);
  window->Translate(KeyEvent(SDL_KEYDOWN, SDLK_SPACE), input);
  window->Translate(KeyEvent(SDL_KEYDOWN, SDLK_a), input);
  Apply();
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  window->Translate(KeyEvent(SDL_KEYUP, SDLK_ESCAPE), input);
  Apply();
  EXPECT_TRUE(input.GetKeyUp(Key::Escape));
  // Space got no key-up, so it stays held across the second ApplyQueued even though no new event
  // named it.
  EXPECT_TRUE(input.GetKey(Key::Space));
}

TEST_F(WindowEvents, AGamepadsAButtonPressesAndReleasesLikeSpace) {
  auto button = [](Uint32 type, Uint8 which) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = which;
    return e;
  };
  window->Translate(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), input);
  window->Translate(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), input);
  const auto down = Apply();
  ASSERT_EQ(down.size(), 1u) << "only A stands in for the finger";
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  window->Translate(button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), input);
  Apply();
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
}

// This test makes its own window because fullscreenKeys is handed over at construction, and the
// fixture leaves it at its default.
TEST(WindowKeys, F11AndAltEnterSwitchFullScreenAndReachNoGame) {
  std::unique_ptr<Window> window;
  try {
    WindowSettings s;
    s.hidden = true;
    s.vsync = false;
    s.fullscreenKeys = true;
    window = std::make_unique<Window>(s);
  } catch (const WindowError& e) {
    GTEST_SKIP() << "no window can be made here: " << e.what();
  }
  Input input;
  auto key = [](Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
  };
  window->Translate(key(SDL_KEYDOWN, SDLK_F11), input);
  EXPECT_TRUE(window->fullscreen());
  window->Translate(key(SDL_KEYUP, SDLK_F11), input);
  EXPECT_TRUE(window->fullscreen()) << "the press switches, the release does nothing";
  // The window is full screen by now, so this press must switch it back. The Alt modifier is all
  // that tells it from the plain Enter below.
  window->Translate(key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), input);
  EXPECT_FALSE(window->fullscreen());
  window->Translate(key(SDL_KEYDOWN, SDLK_RETURN), input);
  EXPECT_FALSE(window->fullscreen()) << "Enter alone is no switch";
  input.ApplyQueued();
  EXPECT_TRUE(input.frameEvents().empty());
}

// The flag gives the direction: Focus is false when lost, Pause is true when minimised, and both
// turn round on the way back. The order of the SDL events is kept.
TEST_F(WindowEvents, FocusMinimiseAndCloseBecomeApplicationEvents) {
  window->Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), input);
  window->Translate(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), input);
  window->Translate(WindowEvent(SDL_WINDOWEVENT_RESTORED), input);
  window->Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), input);
  window->Translate(WindowEvent(SDL_WINDOWEVENT_CLOSE), input);
  const auto events = Apply();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].type, Type::Focus);
  EXPECT_FALSE(events[0].flag);
  EXPECT_EQ(events[1].type, Type::Pause);
  EXPECT_TRUE(events[1].flag);
  EXPECT_EQ(events[2].type, Type::Pause);
  EXPECT_FALSE(events[2].flag);
  EXPECT_EQ(events[3].type, Type::Focus);
  EXPECT_TRUE(events[3].flag);
  EXPECT_EQ(events[4].type, Type::Quit);
}

TEST_F(WindowEvents, PumpEventsReportsTheQuit) {
  // This first pump also takes in what SDL queued while the window opened. Those events may still
  // be in the list that Apply returns, which is why only its last entry is checked.
  EXPECT_TRUE(window->PumpEvents(input));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->PumpEvents(input));
  const auto events = Apply();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, Type::Quit);
  EXPECT_EQ(input.canvasSize(), glm::vec2(1080, 1920));
}

TEST(FramePacer, ReportsRealElapsedTimeAndWaitsOutTheFrame) {
  FramePacer pacer(100);
  EXPECT_FLOAT_EQ(pacer.WaitForNextFrame(), 0.01f);  // the first frame reports one target frame
  const float waited = pacer.WaitForNextFrame();
  EXPECT_GE(waited, 0.0099f);  // never returns before the slice is over
  // A rate of 0 has no frame length to wait for; the call must still return, with a time that is
  // not negative.
  pacer.SetTargetFrameRate(0);
  EXPECT_GE(pacer.WaitForNextFrame(), 0.0f);
}

}  // namespace
