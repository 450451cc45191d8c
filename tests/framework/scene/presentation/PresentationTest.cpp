/*
 * Checks how presentations show and hide: the lock on their buttons, the action called at the end,
 * and what happens when one transition interrupts another. Transitions drives a single
 * presentation directly and advances time in steps chosen around its durations. Panels goes
 * through the UI machine instead, where a panel shows or hides according to the current screen and
 * popup. Both fixtures run one frame after making their objects, before a test touches them.
 */
#include "framework/scene/presentation/Presentation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Events.h"
#include "tests/framework/scene/PresentationFixture.h"

namespace Kestro::Testing {
namespace {

using ::testing::ElementsAre;
using Entities::Presentation;

// A plain presentation with two buttons below it.
struct Transitions : PresentationWorld {
  Counted<Presentation>& panel;
  Entities::Button& first;
  Entities::Button& second;
  std::vector<std::string> actions;

  Transitions()
      : panel(Make<Counted<Presentation>>("block")),
        first(MakeButton(panel, "first")),
        second(MakeButton(panel, "second", 300, 0)) {
    // The two durations differ, so the tests can place a time step inside one transition or past
    // its end. Tests that need an immediate change set them to zero.
    panel.showingAnimationTime = 0.3f;
    panel.hidingAnimationTime = 0.2f;
    Frames(1);
  }
  // Each action appends its own label, so the list shows which actions ran and in what order.
  Presentation::Callback Note(std::string what) {
    return [this, what] { actions.push_back(what); };
  }
  // Not the opposite of ButtonsFree: with just one of the two buttons locked, both return false,
  // so a partial lock fails either check.
  bool ButtonsLocked() const { return !first.IsInteractable() && !second.IsInteractable(); }
  bool ButtonsFree() const { return first.IsInteractable() && second.IsInteractable(); }
};

TEST(Presentation, BeginsHiddenWithoutItsDisposeHook) {
  Transitions t;
  EXPECT_FALSE(t.panel.IsShown());
  EXPECT_FALSE(t.panel.object().activeSelf());
  EXPECT_EQ(t.panel.disposeHooks, 0);
}

TEST(Presentation, ShowLocksTheButtonsForTheTransitionThenCallsTheAction) {
  Transitions t;
  t.panel.Show(t.Note("shown"));
  EXPECT_TRUE(t.panel.IsShown());
  EXPECT_TRUE(t.panel.showAnimationRunning);
  EXPECT_TRUE(t.ButtonsLocked());
  EXPECT_EQ(t.panel._interactableButtons.size(), 2u);
  // The show lasts 0.3 s. At 0.25 s it is still running and the action has not come; the next 0.1
  // s takes it to 0.35 s, past the end.
  t.Seconds(0.25f);
  EXPECT_TRUE(t.ButtonsLocked());
  EXPECT_TRUE(t.actions.empty());
  t.Seconds(0.1f);
  EXPECT_TRUE(t.ButtonsFree());
  EXPECT_FALSE(t.panel.showAnimationRunning);
  EXPECT_THAT(t.actions, ElementsAre("shown"));
}

TEST(Presentation, ShowOnAShownPresentationCallsTheActionAtOnce) {
  Transitions t;
  // With a zero duration the first Show is complete when it returns, so the second one meets a
  // presentation that is fully shown. No frame runs before the checks.
  t.panel.showingAnimationTime = 0.0f;
  t.panel.Show();
  t.panel.Show(t.Note("again"));
  EXPECT_THAT(t.actions, ElementsAre("again"));
  EXPECT_FALSE(t.panel.showAnimationRunning);
  EXPECT_TRUE(t.ButtonsFree());
}

// Unlike Show on a shown presentation, a Hide with nothing to hide drops its action, even after
// time has passed.
TEST(Presentation, HideOnAHiddenPresentationDoesNotCallTheAction) {
  Transitions t;
  t.panel.Hide(t.Note("hidden"));
  t.Seconds(0.5f);
  EXPECT_TRUE(t.actions.empty());
  EXPECT_EQ(t.panel.disposeHooks, 0);
}

TEST(Presentation, HideDuringTheShowCancelsTheShowsAction) {
  Transitions t;
  t.panel.Show(t.Note("shown"));
  // The hide starts 0.1 s into the 0.3 s show and lasts 0.2 s. The check 0.1 s later falls inside
  // it, and the last 0.5 s passes the end of both, so a show action that was not cancelled would
  // have appeared in the list.
  t.Seconds(0.1f);
  t.panel.Hide(t.Note("hidden"));
  EXPECT_TRUE(t.ButtonsLocked());
  t.Seconds(0.1f);
  EXPECT_TRUE(t.ButtonsLocked());  // until the hide finishes
  t.Seconds(0.5f);
  EXPECT_THAT(t.actions, ElementsAre("hidden"));
  EXPECT_FALSE(t.panel.IsShown());
  EXPECT_TRUE(t.ButtonsFree());
  // The interrupted show still counts as shown, so its hide runs the dispose hook, once.
  EXPECT_EQ(t.panel.disposeHooks, 1);
}

TEST(Presentation, ShowDuringTheHideFinishesTheHideAndShowsAgain) {
  Transitions t;
  t.panel.showingAnimationTime = 0.0f;
  t.panel.Show();
  t.panel.Hide(t.Note("hidden"));
  t.Seconds(0.1f);
  t.panel.showingAnimationTime = 0.3f;
  t.panel.Show(t.Note("shown"));
  EXPECT_EQ(t.panel.disposeHooks, 1);  // the hide finished at once
  EXPECT_FALSE(t.panel.hideAnimationRunning);
  EXPECT_TRUE(t.panel.IsShown());
  EXPECT_TRUE(t.panel.object().activeSelf());
  EXPECT_TRUE(t.ButtonsLocked());
  t.Seconds(0.5f);
  // The cut hide's action never comes, and its pending finish did not hide the new show.
  EXPECT_THAT(t.actions, ElementsAre("shown"));
  EXPECT_TRUE(t.panel.IsShown());
  EXPECT_TRUE(t.ButtonsFree());
}

TEST(Presentation, AButtonDestroyedWhileShownIsLeftAloneByTheNextLock) {
  Transitions t;
  t.panel.showingAnimationTime = 0.0f;
  t.panel.hidingAnimationTime = 0.2f;
  t.panel.Show();
  // The button goes after the show and before the hide, so a pointer to it kept from the first
  // lock would be stale when Hide locks again.
  t.world().Destroy(t.second.object());
  t.Frames(1);  // gone
  t.panel.Hide();
  EXPECT_FALSE(t.first.IsInteractable());
  t.Seconds(0.3f);
  EXPECT_TRUE(t.first.IsInteractable());
  EXPECT_FALSE(t.panel.IsShown());
}

TEST(Presentation, ADestroyedScreenLeavesNoHandlersOnItsState) {
  PresentationWorld w;
  UIState& state = w.machine.GetState("UiGame");
  // One handler must be there first; otherwise the zero sizes below would prove nothing.
  ASSERT_EQ(state.enter.size(), 1u);
  w.world().Destroy(w.game->object());
  w.Frames(1);
  EXPECT_EQ(state.enter.size(), 0u);
  EXPECT_EQ(state.exit.size(), 0u);
  EXPECT_EQ(state.screen, nullptr);
  w.machine.ChangeScreen<UiGame>();  // nothing left to call
  // Neither the change of screen above nor this reset may reach the destroyed screen.
  Events::RequestReset();
}

TEST(Presentation, ToggleHidesAShownOneAndShowsAHiddenOne) {
  Transitions t;
  t.panel.showingAnimationTime = 0.0f;
  t.panel.hidingAnimationTime = 0.0f;
  // Both durations are zero, so each Toggle finishes inside the call and the second one sees the
  // result of the first.
  t.panel.Toggle(t.Note("first"));
  EXPECT_TRUE(t.panel.IsShown());
  t.panel.Toggle(t.Note("second"));
  EXPECT_FALSE(t.panel.IsShown());
  EXPECT_THAT(t.actions, ElementsAre("first", "second"));
}

// Covers two cases with one reset: the panel is still in its show transition with locked buttons,
// while the menu is already fully shown.
TEST(Presentation, AResetHidesEveryShownPresentationAndUnlocksItsButtons) {
  Transitions t;
  t.panel.Show(t.Note("shown"));  // mid-transition: locked
  t.menu->showingAnimationTime = 0.0f;
  t.machine.ChangeScreen<UiMenu>();
  ASSERT_TRUE(t.menu->IsShown());
  Events::RequestReset();
  EXPECT_FALSE(t.panel.IsShown());
  EXPECT_FALSE(t.menu->IsShown());
  EXPECT_TRUE(t.ButtonsFree());
  EXPECT_EQ(t.panel.disposeHooks, 1);
  // Longer than the 0.3 s show, so a finish left pending would have fired by now.
  t.Seconds(0.5f);
  EXPECT_TRUE(t.actions.empty());  // the show's pending finish went with it
  EXPECT_FALSE(t.panel.IsShown());
}

TEST(Presentation, InstantShowAndHideSkipTheTransition) {
  Transitions t;
  t.panel.Show();
  t.Seconds(0.5f);
  // The hiding duration is still 0.2 s, but no frame runs before the checks: the hide, the
  // unlocking and the dispose hook must all be done when the call returns.
  t.panel.InstantHide();
  EXPECT_FALSE(t.panel.IsShown());
  EXPECT_TRUE(t.ButtonsFree());
  EXPECT_EQ(t.panel.disposeHooks, 1);
}

// ---- panels ---------------------------------------------------------------------------------

struct Panels : PresentationWorld {
  UiCoinsPanel& coins;
  Panels() : coins(Make<UiCoinsPanel>("coins")) { Frames(1); }
};

TEST(Panel, ReadsItsCombinationsFromItsDataFiles) {
  Panels p;
  // Each pair is a screen and a popup, with "null" standing for no popup.
  EXPECT_EQ(p.coins.states, (Entities::PanelStateSet{{"UiMenu", "null"}, {"UiStore", "null"}, {"UiGame", "UiRate"}}));
}

// Walks through the pairs in turn. The menu and the store match without a popup, the game matches
// only with the rate popup, and a settings popup breaks a match until it is closed.
TEST(Panel, ShowsExactlyInItsCombinations) {
  Panels p;
  p.machine.ChangeScreen<UiMenu>();
  EXPECT_TRUE(p.coins.IsShown());
  p.machine.ShowPopup<UiSettings>();
  EXPECT_FALSE(p.coins.IsShown());
  p.machine.CloseCurrentPopup();
  EXPECT_TRUE(p.coins.IsShown());
  p.machine.ChangeScreen<UiStore>();
  EXPECT_TRUE(p.coins.IsShown());
  p.machine.ChangeScreen<UiGame>();
  EXPECT_FALSE(p.coins.IsShown());
  p.machine.ShowPopup<UiRate>();
  EXPECT_TRUE(p.coins.IsShown());
  p.machine.ShowPopup<UiSettings>();  // over the rate popup
  EXPECT_FALSE(p.coins.IsShown());
  p.machine.CloseCurrentPopup();      // back to game with rate
  EXPECT_TRUE(p.coins.IsShown());
  EXPECT_TRUE(p.coins.IsShowAvailableWithStates("UiStore", "null"));
  EXPECT_FALSE(p.coins.IsShowAvailableWithStates());  // the game screen without a popup
}

// No data files means an empty set of combinations, so neither a screen nor a popup can match.
TEST(Panel, APanelWithoutDataFilesIsNeverShown) {
  PresentationWorld w;
  auto& bare = w.Make<Entities::Panel>("bare");
  w.Frames(1);
  w.machine.ChangeScreen<UiMenu>();
  w.machine.ShowPopup<UiSettings>();
  EXPECT_TRUE(bare.states.empty());
  EXPECT_FALSE(bare.IsShown());
}

}  // namespace
}  // namespace Kestro::Testing
