// The back key and the quit popup over the booted game: nothing during loading, the popup in every
// later state, game time frozen while it is open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/flow/TimeManager.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Managers::StatesManager;
using Managers::TimeManager;
using State = StatesManager::State;
using Testing::GameBoot;

// Two separate guards are covered: the key press that raises no event during boot, and the popup's
// own refusal in the Preload state.
TEST(QuitPopup, TheBackKeyDoesNothingWhileLoading) {
  GameBoot game;
  game.Frames(100);  // still booting
  game.Key(Engine::Key::Escape);
  EXPECT_EQ(game.Count("EscapeButtonClicked"), 0) << "the back key is read once the application is up";
  game.ToMenu();
  // The Preload state itself: the popup refuses to open.
  StatesManager::ChangeState(State::Preload);
  // Raising the event directly skips the key handling, so what is tested here is the popup's own
  // check of the state.
  Events::EscapeButtonClicked().Call();
  game.Frames(2);
  EXPECT_EQ(game.Count("QuitPopupShown"), 0);
  EXPECT_FALSE(game.Object("quit").activeSelf());
}

TEST(QuitPopup, OpensOverEveryLaterStateAndFreezesGameTimeUntilClosed) {
  // A fresh game for each state keeps one pass's popup and time scale out of the next.
  for (State state : {State::Menu, State::Game, State::Store, State::Tutorial}) {
    GameBoot game;
    game.ToMenu();
    StatesManager::ChangeState(state);
    game.Frames(30);
    // Taken after the state change, so the counts below start from the key press.
    const std::size_t mark = game.Mark();
    game.Key(Engine::Key::Escape);
    EXPECT_EQ(game.Count("QuitPopupShown", mark), 1) << ToString(state);
    EXPECT_TRUE(game.Object("quit").activeSelf()) << ToString(state);
    EXPECT_EQ(game.world().time().timeScale, 0.0f) << ToString(state);
    game.Frames(5);
    EXPECT_EQ(TimeManager::GetTimeModification(), 0.0f) << "runners stand still under the popup";

    game.Frames(60);  // the panel and its buttons have popped in
    // The popup animates and takes taps while timeScale is 0, so neither may depend on scaled game
    // time.
    game.Tap("quit/panel/no");
    EXPECT_EQ(game.Count("QuitPopupHidden", mark), 1) << ToString(state);
    EXPECT_EQ(game.world().time().timeScale, 1.0f) << ToString(state);
    // The hidden event and the time scale are checked right after the tap; the object gets half a
    // second more before it must be inactive.
    game.Frames(30);
    EXPECT_FALSE(game.Object("quit").activeSelf()) << ToString(state);
    EXPECT_EQ(StatesManager::currentState(), state) << "closing the popup changes no state";
    EXPECT_FALSE(game.world().quitRequested());
  }
}

TEST(QuitPopup, YesQuitsTheApplication) {
  GameBoot game;
  game.ToMenu();
  game.Key(Engine::Key::Escape);
  game.Frames(60);
  game.Tap("quit/panel/yes");
  EXPECT_TRUE(game.world().quitRequested());
  EXPECT_EQ(game.Count("ApplicationFinished"), 1);
}

TEST(QuitPopup, ItsButtonsSoundTheirPressAndRelease) {
  GameBoot game;
  game.ToMenu();
  game.Key(Engine::Key::Escape);
  game.Frames(60);
  // Marked once the popup is open, so the counts cover just the tap on "no".
  const std::size_t mark = game.Mark();
  game.Tap("quit/panel/no");
  EXPECT_EQ(game.Count("DefaultButtonPointerDown", mark), 1);
  EXPECT_EQ(game.Count("DefaultButtonPointerUp", mark), 1);
}

}  // namespace
}  // namespace Kestro::Application
