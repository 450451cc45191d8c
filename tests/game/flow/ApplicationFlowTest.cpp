// The application states as the booted game moves through them: the start-up resets, the menu's
// buttons, the ad manager's StateChanged, the level-to-level transitions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "framework/core/Director.h"
#include "game/core/Events.h"
#include "game/flow/GlobalStateMachine.h"
#include "game/flow/StatesManager.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using ::testing::ElementsAre;
using Managers::StatesManager;
using State = StatesManager::State;
using Testing::GameBoot;

// The events of the state flow, in the order raised.
std::vector<std::string> FlowEvents(GameBoot& game, std::size_t from = 0) {
  std::vector<std::string> flow;
  // The suffix test picks up the events named after a state, such as MenuState or FinishState.
  // StateChanged ends differently, so it needs its own comparison, as do the resets and the two
  // application events. With a mark passed as from, what was raised before that mark stays out of
  // the list.
  for (const auto& name : game.Events(from))
    if (name == "PreReset" || name == "Reset" || name == "PostReset" || name.ends_with("State") || name == "StateChanged" ||
        name == "ApplicationLoaded" || name == "ApplicationStarted")
      flow.push_back(name);
  return flow;
}

TEST(ApplicationFlow, StartUpRunsTwoNestedResetsThenEntersTheMenuWithOneStateChanged) {
  GameBoot game;
  ASSERT_TRUE(game.RunUntil("MenuState"));
  // The match is exact and ordered, so one extra reset or a second StateChanged fails it.
  // MenuState comes after both PostResets because the entry into Menu finishes its own reset
  // before it announces the state.
  EXPECT_THAT(FlowEvents(game),
              ElementsAre("ApplicationLoaded", "ApplicationStarted", "PreloadState", "StateChanged",
                          // the first reset's PostReset enters the global Menu, which resets again inside it
                          "PreReset", "Reset", "PostReset", "PreReset", "Reset", "PostReset", "MenuState", "StateChanged"));
  EXPECT_EQ(StatesManager::currentState(), State::Menu);
  // The two resets are not states, so Preload is still the previous state after them.
  EXPECT_EQ(StatesManager::previousState(), State::Preload);
  EXPECT_TRUE(Controllers::GlobalStateMachine::IsMenuState());
  EXPECT_TRUE(Director::IsApplicationStartedAndReset());
}

TEST(ApplicationFlow, PreloadShowsFromTheFirstFrameAndHandsOverToTheMenu) {
  GameBoot game;
  // One frame is enough for the preload screen to be up while the menu object is still inactive.
  game.Frames(1);
  EXPECT_TRUE(game.Object("preload").activeSelf());
  EXPECT_FALSE(game.Object("menu").activeSelf());
  ASSERT_TRUE(game.RunUntil("MenuState"));
  // The state event and the screen objects are separate things: MenuState has been raised already,
  // and one more frame is run before the menu object is checked.
  game.Frames(1);
  EXPECT_TRUE(game.Object("menu").activeSelf());
  EXPECT_TRUE(game.Object("preload").activeSelf()) << "the preload screen leaves 0.2 s after the menu arrives";
  game.Frames(60);
  EXPECT_FALSE(game.Object("preload").activeSelf());
}

TEST(ApplicationFlow, TheStartButtonEntersTheGame) {
  GameBoot game;
  game.ToMenu();
  // Marking after ToMenu keeps the start-up events out of the list compared below.
  const std::size_t mark = game.Mark();
  game.Tap("menu/start/play");
  EXPECT_EQ(StatesManager::currentState(), State::Game);
  EXPECT_THAT(FlowEvents(game, mark), ElementsAre("GameState", "StateChanged"));
  // The state has changed within the tap, but the menu screen takes some frames to leave, so its
  // object is checked later than the state.
  game.Frames(30);
  EXPECT_FALSE(game.Object("menu").activeSelf());
  // Nothing moves the global machine off Menu.
  EXPECT_TRUE(Controllers::GlobalStateMachine::IsMenuState());
}

TEST(ApplicationFlow, MenuButtonsAreLockedWhileTheMenuIsStillShowing) {
  GameBoot game;
  // RunUntil stops as soon as MenuState is raised, so the tap two frames later meets a menu that
  // is still coming in. The tests that need working buttons call ToMenu instead.
  ASSERT_TRUE(game.RunUntil("MenuState"));
  game.Frames(2);
  game.Tap("menu/start/play");
  EXPECT_EQ(StatesManager::currentState(), State::Menu);
}

TEST(ApplicationFlow, StoreAndBackToTheMenuPerformsNoReset) {
  GameBoot game;
  game.ToMenu();
  const std::size_t mark = game.Mark();
  StatesManager::ChangeState(State::Store);
  // Menu was the state before Store, so the step back leads there. The full list below holds no
  // PreReset, Reset or PostReset, which shows that entering Menu does not reset by itself; the
  // return from Finish does.
  StatesManager::ChangeStateToPrevious();
  EXPECT_EQ(StatesManager::currentState(), State::Menu);
  EXPECT_THAT(FlowEvents(game, mark), ElementsAre("StoreState", "StateChanged", "MenuState", "StateChanged"));
}

TEST(ApplicationFlow, TutorialAndBackToTheMenuPerformsNoReset) {
  GameBoot game;
  game.ToMenu();
  const std::size_t mark = game.Mark();
  game.Tap("menu/tutorial");
  EXPECT_EQ(StatesManager::currentState(), State::Tutorial);
  // This return names Menu directly instead of stepping back to the previous state, and it must be
  // just as free of resets.
  StatesManager::ChangeState(State::Menu);
  EXPECT_THAT(FlowEvents(game, mark), ElementsAre("TutorialState", "StateChanged", "MenuState", "StateChanged"));
}

TEST(ApplicationFlow, FinishingALevelAndReturningToTheMenuPerformsExactlyOneReset) {
  GameBoot game;
  game.ToMenu();
  StatesManager::ChangeState(State::Game);
  // The mark is set after Game is entered, so the list starts with PreFinishState.
  const std::size_t mark = game.Mark();
  // No chest room without three keys: PreFinish goes straight on to Finish.
  StatesManager::ChangeState(State::PreFinish);
  EXPECT_EQ(StatesManager::currentState(), State::Finish);
  StatesManager::ChangeState(State::Menu);
  // FinishState stands before both StateChanged events because the move to Finish happens while
  // the change to PreFinish is still running. The reset belongs to the return to Menu and is
  // complete before MenuState is raised.
  EXPECT_THAT(FlowEvents(game, mark),
              ElementsAre("PreFinishState", "FinishState", "StateChanged", "StateChanged", "PreReset", "Reset", "PostReset",
                          "MenuState", "StateChanged"));
}

TEST(ApplicationFlow, AChestsPopupClosingAfterThePreFinishChangesNothingMore) {
  GameBoot game;
  game.ToMenu();
  StatesManager::ChangeState(State::Game);
  StatesManager::ChangeState(State::PreFinish);
  ASSERT_EQ(StatesManager::currentState(), State::Finish);
  const std::size_t mark = game.Mark();
  // PreFinish has already gone on to Finish here, so a popup closing late has nothing left to
  // continue. Acting on it would raise a second FinishState for the same level.
  Events::ChestsPopupHidden().Call();
  EXPECT_THAT(FlowEvents(game, mark), ElementsAre());
  EXPECT_EQ(StatesManager::currentState(), State::Finish);
}

TEST(ApplicationFlow, TheLoadingBarFillsWithTheBootsProgress) {
  GameBoot game;
  game.Frames(1);
  auto* fill = game.Object("preload/bar/fill").GetComponent<Engine::UI::Image>();
  float last = fill->fillAmount;
  EXPECT_LT(last, 0.05f);
  int rises = 0;
  // A step every other frame gives about 70 rises in 140 frames, so the bound of 60 below leaves
  // some slack while still failing a bar that moves in a few large jumps.
  for (int i = 0; i < 140; ++i) {
    game.Frames(1);
    // Standing still between steps is allowed, falling back is not.
    EXPECT_GE(fill->fillAmount, last);
    if (fill->fillAmount > last) ++rises;
    last = fill->fillAmount;
  }
  EXPECT_GT(rises, 60) << "one step per class, every other frame";
  EXPECT_GT(last, 0.9f);
  // The bar is nearly full but not complete at this point, so the loop ends while loading is still
  // going on.
  EXPECT_LT(last, 1.0f);
}

TEST(ApplicationFlow, AskingForTheCurrentStateRaisesNothing) {
  GameBoot game;
  game.ToMenu();
  for (State state : {State::Menu, State::Game, State::Store}) {
    // For Menu even this first call asks for the current state. For Game and Store it makes the
    // real change, which the mark then leaves out, so the list covers the repeated call alone.
    StatesManager::ChangeState(state);
    const std::size_t mark = game.Mark();
    const State previous = StatesManager::previousState();
    StatesManager::ChangeState(state);
    EXPECT_THAT(FlowEvents(game, mark), ElementsAre()) << ToString(state);
    // A repeat that stored the current state as the previous one would make ChangeStateToPrevious
    // lead back to the same state.
    EXPECT_EQ(StatesManager::previousState(), previous) << ToString(state);
  }
}

TEST(ApplicationFlow, TheAdManagerRaisesTheOnlyStateChangedOfMenuAndFinish) {
  GameBoot game;
  game.ToMenu();
  StatesManager::ChangeState(State::Game);
  std::size_t mark = game.Mark();
  // Finish is entered directly here. Going through PreFinish would count two StateChanged events,
  // one for each of the two changes.
  StatesManager::ChangeState(State::Finish);
  EXPECT_EQ(game.Count("StateChanged", mark), 1);
  // A fresh mark keeps the event of Finish out of the count for Menu.
  mark = game.Mark();
  StatesManager::ChangeState(State::Menu);
  EXPECT_EQ(game.Count("StateChanged", mark), 1);
}

}  // namespace
}  // namespace Kestro::Application
