/*
 * Exercises the state machine that drives screens and popups, using a world that holds the
 * machine, sample presentations and a list of recorded notifications. A screen change replaces the
 * current state, while popups pile up on a separate stack above it. Most tests enter a screen
 * first, clear the notes, act, and then compare the exact notifications, written as screen/popup,
 * with what is shown. The rest cover state lookup, the single instance, linking, resets and frame
 * updates.
 */
#include "framework/scene/uistate/BaseUIStateMachine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/Events.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Runtime.h"
#include "framework/core/StateMethodTable.h"
#include "tests/framework/scene/PresentationFixture.h"

namespace Kestro::Testing {

// A node that follows the menu screen through methods named after its state.
class MenuWatcher : public Entities::Node {
  // The class sits outside the unnamed namespace below and is registered with KESTRO_TYPE, so that
  // it can be added to an object as a component.
  KESTRO_REFLECTED(MenuWatcher)

 public:
  std::vector<std::string> calls;
  void UIStateUiMenuEnter() { calls.push_back("enter"); }
  void UIStateUiMenuExit() { calls.push_back("exit"); }
  // The table is a function-local static, so it is built on the first call, shared by all
  // watchers, and the returned pointer stays valid after a watcher is gone.
  const StateMethodTable* GetStateMethods() const override {
    static const StateMethodTable table = StateMethodTable("MenuWatcher")  // constant once made
                                              .SubscribeToUIState("UIStateUiMenuEnter", &MenuWatcher::UIStateUiMenuEnter)
                                              .SubscribeToUIState("UIStateUiMenuExit", &MenuWatcher::UIStateUiMenuExit);
    return &table;
  }
};

KESTRO_TYPE(MenuWatcher, "Kestro.Testing.MenuWatcher", Entities::Node)
void MenuWatcher::Reflect(Engine::TypeBuilder<MenuWatcher>&) {}

namespace {

using ::testing::ElementsAre;
using Entities::BaseUIStateMachine;

TEST(BaseUIStateMachine, EveryScreenAndPopupClassGetsAStateOfItsShortName) {
  PresentationWorld w;
  const auto screens = w.machine.GetScreenNames();
  const auto popups = w.machine.GetPopupNames();
  // A state is looked up by the short class name, without a namespace, so two presentation classes
  // with the same short name would compete for one state.
  for (const char* name : {"UiMenu", "UiStore", "UiGame"}) {
    EXPECT_THAT(screens, ::testing::Contains(std::string(name)));
    EXPECT_TRUE(w.machine.ContainsState(name)) << name;
  }
  for (const char* name : {"UiSettings", "UiRate"}) {
    EXPECT_THAT(popups, ::testing::Contains(std::string(name)));
    EXPECT_TRUE(w.machine.ContainsState(name)) << name;
  }
  // Abstract bases are not states.
  EXPECT_FALSE(w.machine.ContainsState("Screen"));
  EXPECT_FALSE(w.machine.ContainsState("Popup"));
  EXPECT_THAT(screens, ::testing::Not(::testing::Contains(std::string("UiSettings"))));
}

TEST(BaseUIStateMachine, AStateClassNamedLikeAScreenReplacesItsPlainState) {
  PresentationWorld w;
  // The pointer form of dynamic_cast gives null when the state is a plain UIState, which the
  // ASSERT turns into a clean stop before store is used.
  auto* store = dynamic_cast<PresentationUIMachine::UiStore*>(&w.machine.GetState("UiStore"));
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->constructed);
  EXPECT_EQ(store->name, "UiStore");
  EXPECT_EQ(store->machine, &w.machine);
  // UiMenu has no state class of its own, so its state must be exactly UIState; typeid compares
  // the dynamic type here, and a derived class would not pass.
  EXPECT_EQ(typeid(w.machine.GetState("UiMenu")), typeid(UIState));
}

TEST(BaseUIStateMachine, OneMachinePerRuntime) {
  PresentationWorld w;
  EXPECT_EQ(&BaseUIStateMachine::GetInstance(), &w.machine);
  // FAIL returns from the test if the constructor succeeds; otherwise the catch compares the
  // message letter by letter, so its odd wording is part of the contract.
  try {
    PresentationUIMachine second;
    FAIL() << "a second machine was made";
  } catch (const Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "There is could be just one ui state machine.");
  }
  EXPECT_EQ(&BaseUIStateMachine::GetInstance(), &w.machine);  // the first one stays
}

TEST(BaseUIStateMachine, AskingWithoutAMachineIsAnError) {
  // A bare Runtime is enough for the lookup but makes no machine, unlike PresentationWorld, which
  // the other tests use.
  Runtime runtime;
  try {
    BaseUIStateMachine::GetInstance();
    FAIL();
  } catch (const Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "There is no ui state machine.");
  }
}

TEST(BaseUIStateMachine, PopupsStackOverTheScreenAndNotifyTheNewCombination) {
  PresentationWorld w;
  w.machine.ChangeScreen<UiMenu>();
  // Entering the menu leaves its own notification behind; clearing it keeps the expected list down
  // to what the popups cause.
  w.notes.clear();
  w.machine.ShowPopup<UiSettings>();
  w.machine.ShowPopup<UiRate>();
  EXPECT_THAT(w.notes, ElementsAre("changing UiMenu/UiSettings", "changing UiMenu/UiRate"));
  // The rate popup's state was entered with the settings popup as previous.
  auto& rate = dynamic_cast<PresentationUIMachine::UiRate&>(w.machine.GetState("UiRate"));
  // For a popup on top of another popup, the previous state is the popup below it, not the screen.
  EXPECT_EQ(rate.lastPrevious, &w.machine.GetState("UiSettings"));
  EXPECT_EQ(w.machine.currentState(), &w.machine.GetState("UiMenu"));  // popups live on the stack only
  EXPECT_TRUE(w.settings->IsShown());
  EXPECT_TRUE(w.rate->IsShown());

  w.notes.clear();
  // Closing reports the combination that remains, not the one that goes away: with the rate popup
  // gone, settings is on top again. Opening uses "changing", closing uses "updated".
  w.machine.CloseCurrentPopup();
  EXPECT_THAT(w.notes, ElementsAre("updated UiMenu/UiSettings"));
  EXPECT_FALSE(w.rate->IsShown());
  EXPECT_TRUE(w.settings->IsShown());
  w.machine.CloseCurrentPopup();
  // With the stack empty the popup part becomes the word null, so listeners that take the popup
  // name must expect that text.
  EXPECT_THAT(w.notes, ElementsAre("updated UiMenu/UiSettings", "updated UiMenu/null"));
  EXPECT_FALSE(w.settings->IsShown());

  w.notes.clear();
  w.machine.CloseCurrentPopup();  // nothing open: nothing happens
  EXPECT_TRUE(w.notes.empty());
}

TEST(BaseUIStateMachine, TheFirstPopupSeesTheScreenAsPrevious) {
  PresentationWorld w;
  w.machine.ChangeScreen<UiMenu>();
  w.machine.ShowPopup<UiRate>();
  auto& rate = dynamic_cast<PresentationUIMachine::UiRate&>(w.machine.GetState("UiRate"));
  EXPECT_EQ(rate.lastPrevious, &w.machine.GetState("UiMenu"));
}

TEST(BaseUIStateMachine, NotificationsComeBeforeThePopupShowsAndBeforeItHides) {
  PresentationWorld w;
  w.machine.ChangeScreen<UiMenu>();
  std::vector<std::string> seen;
  auto* settings = w.settings;
  auto& machine = w.machine;
  // The probe samples the world at the moment of the notification, recording both visibility and
  // stack depth, so a reordering of steps inside the machine shows up as a different string.
  auto probe = [&seen, settings, &machine](const std::string&, const std::string& popup) {
    seen.push_back(popup + (settings->IsShown() ? " shown" : " hidden") + " stack " +
                   std::to_string(machine.popupsStack().size()));
  };
  w.machine.stateChanging += Subscriber<std::string, std::string>(probe);
  w.machine.stateUpdated += Subscriber<std::string, std::string>(probe);
  w.machine.ShowPopup<UiSettings>();
  w.machine.CloseCurrentPopup();
  // On opening, listeners run before the popup is pushed or shown (stack 0, hidden). On closing,
  // the popup has already left the stack (0) but is still visible, so the stack and the visibility
  // disagree during that call.
  EXPECT_THAT(seen, ElementsAre("UiSettings hidden stack 0", "null shown stack 0"));
}

TEST(BaseUIStateMachine, ChangingScreenClosesPopupsSilentlyAndNotifiesOnce) {
  PresentationWorld w;
  w.machine.ChangeScreen<UiMenu>();
  w.machine.ShowPopup<UiSettings>();
  w.machine.ShowPopup<UiRate>();
  w.notes.clear();
  w.machine.ChangeScreen<UiStore>();
  // Two popups were open, yet no "updated" line appears for either; a listener learns of their
  // closing only from the null in the single "changing" line.
  EXPECT_THAT(w.notes, ElementsAre("changing UiStore/null"));
  EXPECT_FALSE(w.settings->IsShown());
  EXPECT_FALSE(w.rate->IsShown());
  EXPECT_FALSE(w.menu->IsShown());
  EXPECT_TRUE(w.store->IsShown());
  EXPECT_TRUE(w.machine.popupsStack().empty());
}

TEST(BaseUIStateMachine, ChangingScreenWithAPopupNotifiesOnlyThePopupsCombination) {
  PresentationWorld w;
  w.machine.ChangeScreen<UiMenu>();
  w.notes.clear();
  w.machine.ChangeScreen<UiGame, UiRate>();
  // Screen and popup are entered together but only the final pair is reported. A listener never
  // sees the passing combination UiGame/null.
  EXPECT_THAT(w.notes, ElementsAre("changing UiGame/UiRate"));
  EXPECT_TRUE(w.game->IsShown());
  EXPECT_TRUE(w.rate->IsShown());
  // The state can also be picked by the type of its state class; the open rate popup is closed
  // just as with ChangeScreen.
  w.machine.ChangeState(std::type_index(typeid(PresentationUIMachine::UiStore)));
  EXPECT_THAT(w.notes, ElementsAre("changing UiGame/UiRate", "changing UiStore/null"));
  EXPECT_FALSE(w.rate->IsShown());
  EXPECT_TRUE(w.store->IsShown());
}

TEST(BaseUIStateMachine, BackToPreviousScreenUsesTheHistoryAndAStateClassMayOverrideIt) {
  PresentationWorld w;
  w.machine.ChangeScreen<UiMenu>();
  w.machine.ChangeScreen<UiGame>();
  // The open popup shows that going back returns to the previous screen, not merely to the game
  // without its popup: the popup is closed and UiMenu is entered in one notification.
  w.machine.ShowPopup<UiSettings>();
  w.notes.clear();
  w.machine.BackToPreviousScreen();
  EXPECT_THAT(w.notes, ElementsAre("changing UiMenu/null"));
  EXPECT_TRUE(w.menu->IsShown());
  EXPECT_FALSE(w.game->IsShown());
  EXPECT_FALSE(w.settings->IsShown());
  // The store's own state goes to the game screen instead of back.
  w.machine.ChangeScreen<UiStore>();
  // The menu was the screen before the store, so plain history would lead to UiMenu; ending on
  // UiGame proves that the override was used.
  w.machine.BackToPreviousScreen();
  EXPECT_EQ(w.machine.currentScreenName(), "UiGame");
}

TEST(BaseUIStateMachine, MethodsNamedAfterScreenStatesFollowThem) {
  PresentationWorld w;
  auto& watcher = w.MakeObject("watcher").AddComponent<MenuWatcher>();
  // Adding the component is not relied on to connect its state methods; the test subscribes and
  // later unsubscribes by hand.
  watcher.Subscribe();
  w.machine.ChangeScreen<UiMenu>();
  w.machine.ShowPopup<UiSettings>();  // popups leave the screen state as it is
  w.machine.ChangeScreen<UiGame>();
  EXPECT_THAT(watcher.calls, ElementsAre("enter", "exit"));
  watcher.Unsubscribe();
  // This enters the menu again after Unsubscribe; the unchanged call list below shows that no
  // method is reached any more.
  w.machine.ChangeScreen<UiMenu>();
  EXPECT_THAT(watcher.calls, ElementsAre("enter", "exit"));
}

TEST(BaseUIStateMachine, AMissingPopupIsAKeyNotFoundError) {
  PresentationWorld w;
  // The two lookups fail with different types: a popup name gives std::out_of_range, a screen name
  // the framework's own Exception. A caller that handles both must not assume a single type.
  EXPECT_THROW(w.machine.ShowPopup("Nowhere"), std::out_of_range);
  EXPECT_THROW(w.machine.ChangeScreen("Nowhere"), Exceptions::Exception);
}

TEST(BaseUIStateMachine, AResetClearsTheScreenButKeepsThePopupStack) {
  PresentationWorld w;
  w.machine.ChangeScreen<UiMenu>();
  w.machine.ShowPopup<UiSettings>();
  // After the reset the machine has no current state, but one popup is still on the stack although
  // it is hidden, so the stack size alone does not tell what is visible.
  Events::RequestReset();
  EXPECT_EQ(w.machine.currentState(), nullptr);
  EXPECT_EQ(w.machine.popupsStack().size(), 1u);
  // Presentations hid themselves at the reset.
  EXPECT_FALSE(w.settings->IsShown());
  EXPECT_FALSE(w.menu->IsShown());
}

TEST(BaseUIStateMachine, TheCurrentStateGetsFrameUpdates) {
  PresentationWorld w;
  int updates = 0;
  // The handler is attached to the state before it is entered, and the count is exactly 2 after
  // two frames, so entering by itself raises no update.
  w.machine.GetState("UiMenu").update += Subscriber<>([&updates] { ++updates; });
  w.machine.ChangeScreen<UiMenu>();
  Events::Update().Call();
  Events::Update().Call();
  EXPECT_EQ(updates, 2);
}

TEST(BaseUIStateMachine, AScreenThatStartsTwiceIsShownTwicePerEnter) {
  PresentationWorld w;
  // The world has already linked the game screen once. Linking does not drop duplicates, so a
  // single enter sends two show requests, while the state still refers to the same one screen.
  w.machine.LinkToState(*w.game);  // as a second start would
  w.machine.ChangeScreen<UiGame>();
  EXPECT_EQ(w.game->showRequests, 2);
  EXPECT_TRUE(w.game->IsShown());
  EXPECT_EQ(w.machine.GetState("UiGame").screen, w.game);
}

TEST(BaseUIStateMachine, LinkingAPresentationWithoutAStateFails) {
  PresentationWorld w;
  // The plain Screen base has no state, because abstract bases are skipped, so linking it must
  // fail with the short class name in the message.
  auto& stray = w.world().CreateObject("stray").AddComponent<Entities::Screen>();
  try {
    w.machine.LinkToState(stray);
    FAIL();
  } catch (const Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "Link is impossible. There is no state Screen");
  }
}

}  // namespace
}  // namespace Kestro::Testing
