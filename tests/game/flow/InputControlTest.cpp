// The full-screen input control behind every screen, the input blocker over them, and the
// extended buttons' press sounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/resources/storage/StorageManager.h"
#include "engine/core/Transform.h"
#include "game/flow/Control.h"
#include "game/core/Events.h"
#include "game/flow/scene/SceneManager.h"
#include "game/flow/StatesManager.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Managers::StatesManager;
using State = StatesManager::State;
using Testing::GameBoot;

// While the menu is up, a tap here starts the game; once the menu has gone, a touch here reaches
// the control behind it.
const glm::vec2 middle{540.0f, 960.0f};

TEST(InputControl, SitsBehindEveryScreenAsTheCanvasFirstChild) {
  GameBoot game;
  game.ToMenu();
  ASSERT_NE(Managers::SceneManager::control(), nullptr);
  // Index 0 is the first sibling. Later siblings are drawn over earlier ones and get touches
  // first, so the control receives what no screen above it takes.
  EXPECT_EQ(Managers::SceneManager::control()->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(&Managers::SceneManager::control()->object(), &game.Object("control"));
  EXPECT_NE(Managers::SceneManager::light(), nullptr);
}

TEST(InputControl, ATouchOnTheGameRaisesDownMoveAndUp) {
  GameBoot game;
  game.ToMenu();
  StatesManager::ChangeState(State::Game);
  game.Frames(30);  // the menu has gone
  const std::size_t mark = game.Mark();
  game.world().input().PointerDown(middle);
  game.Frames(4);
  game.world().input().PointerUp(middle);
  game.Frames(1);
  EXPECT_EQ(game.Count("PointerDown", mark), 1);
  // The pointer is held for four frames; asking for three leaves open whether the frame of the
  // press itself counts as a move.
  EXPECT_GE(game.Count("PointerMove", mark), 3) << "every frame while held";
  EXPECT_EQ(game.Count("PointerUp", mark), 1);
}

TEST(InputControl, SpacePressesAndReleasesTheControl) {
  GameBoot game;
  game.ToMenu();
  StatesManager::ChangeState(State::Game);
  game.Frames(30);
  const std::size_t mark = game.Mark();
  game.world().input().KeyDown(Engine::Key::Space);
  game.Frames(3);
  EXPECT_EQ(game.Count("PointerDown", mark), 1);
  // The key is still held, so a release at this point would mean that a press is being treated as
  // a tap.
  EXPECT_EQ(game.Count("PointerUp", mark), 0);
  game.world().input().KeyUp(Engine::Key::Space);
  game.Frames(1);
  EXPECT_EQ(game.Count("PointerUp", mark), 1);
}

TEST(InputControl, TheMenuTakesTouchesBeforeTheControl) {
  GameBoot game;
  game.ToMenu();
  const std::size_t mark = game.Mark();
  // The same point gives a PointerDown once the menu is gone. Here the menu uses up the touch, and
  // the state changes with no event from the control.
  game.Tap(middle);
  EXPECT_EQ(game.Count("PointerDown", mark), 0);
  EXPECT_EQ(StatesManager::currentState(), State::Game);
}

TEST(InputControl, TheBlockerSwallowsTouchesWhileRequested) {
  GameBoot game;
  game.ToMenu();
  Events::LockControlRequest().Call();
  // The request is raised as an event; a few frames pass before the blocker object is checked and
  // tapped.
  game.Frames(2);
  EXPECT_TRUE(game.Object("lockcontrol").activeSelf());
  game.Tap("menu/start/play");
  EXPECT_EQ(StatesManager::currentState(), State::Menu);
  Events::UnlockControlRequest().Call();
  game.Frames(2);
  EXPECT_FALSE(game.Object("lockcontrol").activeSelf());
  // Repeating the same tap after the unlock shows that the button itself was working and that the
  // blocker alone stopped the first one.
  game.Tap("menu/start/play");
  EXPECT_EQ(StatesManager::currentState(), State::Game);
}

TEST(InputControl, APressDraggedOffAButtonSoundsItsReleaseOnceAndDoesNotClick) {
  // The function passed to the boot stores level 3, so that this game has a store button on its
  // menu to press.
  GameBoot game([] { Kestro::Managers::StorageManager::SetInt("values.level", 3); });
  game.ToMenu();
  game.Frames(30);  // the store button has slid in
  const std::size_t mark = game.Mark();
  // The centre is taken after the slide, since a point read earlier would miss the button's final
  // place.
  const glm::vec2 store = game.Centre("menu/store");
  game.world().input().PointerDown(store);
  game.Frames(1);
  EXPECT_EQ(game.Count("DefaultButtonPointerDown", mark), 1);
  // The pointer leaves the button while it is still down, and that alone must sound the release.
  game.world().input().PointerMove(middle);
  game.Frames(1);
  EXPECT_EQ(game.Count("DefaultButtonPointerUp", mark), 1) << "leaving sounds the release";
  // The real release happens away from the button and must not sound a second time.
  game.world().input().PointerUp(middle);
  game.Frames(1);
  EXPECT_EQ(game.Count("DefaultButtonPointerDown", mark), 1);
  EXPECT_EQ(game.Count("DefaultButtonPointerUp", mark), 1);
  // This point lies where a menu tap starts the game, so staying in Menu also shows that a release
  // without a press there clicks nothing.
  EXPECT_EQ(StatesManager::currentState(), State::Menu);
}

}  // namespace
}  // namespace Kestro::Application
