/*
 * Checks how handler methods are bound to state events through their names: a prefix picks the
 * kind of machine, the last word is the event, and the words between form the state's name.
 * Subscribe resolves a method table against the registered machine, caches the result by mark kind
 * and table, and hooks the methods to the states' events for one instance. The fixture supplies a
 * runtime, both machines and a Screen whose handlers append to a list, so a test binds, switches
 * states and reads the calls back in order. The machine must exist before binding.
 */
#include "framework/core/StateSubscription.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/core/Events.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Runtime.h"
#include "tests/framework/core/TestMachines.h"
#include "tests/support/ParamName.h"

namespace Kestro {
namespace {

using ::testing::ElementsAre;
using Global = Testing::TestGlobalMachine;

struct SplitCase {
  const char* name;
  const char* prefix;
  // The expected words once the prefix is cut off, split at capital letters.
  // GlobalStateLuckyBoxUpdate gives Lucky, Box, Update, and a name that is nothing but the prefix
  // gives an empty list.
  std::vector<std::string> words;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class MethodNames : public ::testing::TestWithParam<SplitCase> {};

TEST_P(MethodNames, SplitIntoStateWordsAndTheHandlerWord) {
  EXPECT_EQ(SubscribeToStateAttribute::SplitName(GetParam().name, GetParam().prefix), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MethodNames,
    ::testing::Values(SplitCase{"GlobalStateMenuEnter", "GlobalState", {"Menu", "Enter"}},
                      SplitCase{"UIStateMenuExit", "UIState", {"Menu", "Exit"}},
                      SplitCase{"GlobalStateLuckyBoxUpdate", "GlobalState", {"Lucky", "Box", "Update"}},
                      SplitCase{"GlobalStateGameLateUpdate", "GlobalState", {"Game", "Late", "Update"}},
                      SplitCase{"UIStateSettingsEnter", "UIState", {"Settings", "Enter"}},
                      SplitCase{"GlobalState", "GlobalState", {}}),
    Kestro::Testing::PrintedName());

// A node-like class with instance methods bound by name, and a manager-like one with static ones.
class Screen {
 public:
  std::vector<std::string> calls;
  void GlobalStateMenuEnter() { calls.push_back("menu enter"); }
  void GlobalStateGameUpdate() { calls.push_back("game update"); }
  void GlobalStateLuckyBoxExit() { calls.push_back("lucky box exit"); }
  void UIStateSettingsEnter() { calls.push_back("ui settings enter"); }

  static const StateMethodTable& StateMethods() {
    // The order of the rows matters: resolved entries keep it, and a test below reads them by
    // index. The three global rows and the UI row share the table but are resolved separately by
    // their marks.
    static const StateMethodTable table = StateMethodTable("Screen")
                                              .SubscribeToGlobalState("GlobalStateMenuEnter", &Screen::GlobalStateMenuEnter)
                                              .SubscribeToGlobalState("GlobalStateGameUpdate", &Screen::GlobalStateGameUpdate)
                                              .SubscribeToGlobalState("GlobalStateLuckyBoxExit", &Screen::GlobalStateLuckyBoxExit)
                                              .SubscribeToUIState("UIStateSettingsEnter", &Screen::UIStateSettingsEnter);
    return table;
  }
};

class Bindings : public ::testing::Test {
 protected:
  // Has to come before the machines: TestUIMachine uses the current runtime in both its
  // constructor and its destructor.
  Runtime runtime;
  Global global;
  Testing::TestUIMachine ui;
  Screen screen;

  void BindScreen() {
    // Each attribute binds just the rows with its own mark, so it takes both calls to hook up the
    // four methods.
    SubscribeToGlobalStateAttribute::Subscribe(&Screen::StateMethods(), &screen);
    SubscribeToUIStateAttribute::Subscribe(&Screen::StateMethods(), &screen);
  }
};

TEST_F(Bindings, MethodsRunOnTheStatesTheyAreNamedAfter) {
  BindScreen();
  global.Init<Global::Menu>();
  global.SwitchToState("Game");
  Events::Update().Call();
  Events::Update().Call();
  // Entering LuckyBox calls nothing on the screen. Leaving it for Menu then logs the exit before
  // the second "menu enter".
  global.SwitchToState("LuckyBox");
  global.SwitchToState("Menu");
  ui.Init<Testing::TestUIMachine::Settings>();
  EXPECT_THAT(screen.calls, ElementsAre("menu enter", "game update", "game update", "lucky box exit",
                                        "menu enter", "ui settings enter"));
}

TEST_F(Bindings, BindingTwiceRunsTwiceAndOneUnbindingLeavesOne) {
  BindScreen();
  // Repeats the global rows, so "menu enter" now has two hooks and a single Init logs it twice.
  SubscribeToGlobalStateAttribute::Subscribe(&Screen::StateMethods(), &screen);
  global.Init<Global::Menu>();
  EXPECT_EQ(screen.calls.size(), 2u);
  // Takes away one hook per method, not both, so a bind needs its own matching unbind.
  SubscribeToGlobalStateAttribute::Unsubscribe(&Screen::StateMethods(), &screen);
  screen.calls.clear();
  // Menu is current and switching to the current state runs no handlers, so the test must leave it
  // before entering it again.
  global.SwitchToState("Game");
  global.SwitchToState("Menu");
  EXPECT_THAT(screen.calls, ElementsAre("menu enter"));
}

TEST_F(Bindings, EachInstanceIsBoundAndUnboundOnItsOwn) {
  Screen other;
  BindScreen();
  SubscribeToGlobalStateAttribute::Subscribe(&Screen::StateMethods(), &other);
  // Both screens were bound through one table, so unbinding must match the instance as well as the
  // method; otherwise the other screen's hooks could go.
  SubscribeToGlobalStateAttribute::Unsubscribe(&Screen::StateMethods(), &screen);
  global.Init<Global::Menu>();
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_THAT(other.calls, ElementsAre("menu enter"));
}

TEST_F(Bindings, AClassIsResolvedOnceAndCachedPerMarkKind) {
  EXPECT_FALSE(SubscribeToStateAttribute::IsHasInfoCache(Screen::StateMethods()));
  SubscribeToGlobalStateAttribute::Subscribe(&Screen::StateMethods(), &screen);
  EXPECT_TRUE(SubscribeToStateAttribute::IsHasInfoCache(StateMark::GlobalState, Screen::StateMethods()));
  // The cache is kept per mark: resolving the global rows says nothing about the UI row of the
  // same table.
  EXPECT_FALSE(SubscribeToStateAttribute::IsHasInfoCache(StateMark::UIState, Screen::StateMethods()));
  const auto& first = SubscribeToStateAttribute::GetTypesInfo(StateMark::GlobalState, global, Screen::StateMethods(),
                                                              SubscribeToGlobalStateAttribute::prefix);
  // Three entries and not four, since the row marked for the UI machine is left out.
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].state, &global.GetState("Menu"));
  // The event is held as a pointer to a member of State, which together with the state pointer
  // identifies the exact event to hook.
  EXPECT_EQ(first[0].eventInfo, &State::enter);
  EXPECT_EQ(first[2].state, &global.GetState("LuckyBox"));
  EXPECT_EQ(first[2].eventInfo, &State::exit);
  const auto& again = SubscribeToStateAttribute::GetTypesInfo(StateMark::GlobalState, global, Screen::StateMethods(),
                                                              SubscribeToGlobalStateAttribute::prefix);
  // Comparing addresses proves that the second call returns the cached list and does not build an
  // equal one.
  EXPECT_EQ(&first, &again);
}

// ---- static methods of a manager, inherited instance methods ----------------------------------

struct ManagerLog {
  // Lives in a slot of the Runtime instead of a global variable, so the count goes away with the
  // fixture's runtime and cannot leak into another test.
  int entered = 0;
};
void ManagerGameEnter() { ++Runtime::Current().Slot<ManagerLog>().entered; }

TEST_F(Bindings, StaticMethodsBindWithoutAnInstance) {
  const StateMethodTable table =
      StateMethodTable("CounterManager").SubscribeToGlobalState("GlobalStateGameEnter", &ManagerGameEnter);
  // A null instance is accepted here because the row holds a plain function, which needs no
  // object.
  SubscribeToGlobalStateAttribute::Subscribe(&table, nullptr);
  global.Init<Global::Game>();
  EXPECT_EQ(runtime.Slot<ManagerLog>().entered, 1);
}

class FancyScreen : public Screen {
 public:
  void GlobalStateStoreEnter() { calls.push_back("store enter"); }
};

TEST_F(Bindings, InstanceMethodsOfBaseClassesAreBoundToo) {
  // The base table is passed as parent, so one Subscribe call binds both the row added here and
  // the rows of Screen, on the same object.
  const StateMethodTable table = StateMethodTable("FancyScreen", &Screen::StateMethods())
                                     .SubscribeToGlobalState("GlobalStateStoreEnter", &FancyScreen::GlobalStateStoreEnter);
  FancyScreen fancy;
  SubscribeToGlobalStateAttribute::Subscribe(&table, &fancy);
  global.Init<Global::Store>();
  global.SwitchToState("Menu");
  EXPECT_THAT(fancy.calls, ElementsAre("store enter", "menu enter"));
}

TEST_F(Bindings, AnInstanceMethodWithoutInstanceIsAnError) {
  // The rows hold member functions, so the missing object is reported at binding time and not when
  // a state later fires its event.
  EXPECT_THROW(SubscribeToGlobalStateAttribute::Subscribe(&Screen::StateMethods(), nullptr), Exceptions::Exception);
}

// ---- naming errors ----------------------------------------------------------------------------

struct ErrorCase {
  const char* method;
  std::string message;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.method; }

class NamingErrors : public Bindings, public ::testing::WithParamInterface<ErrorCase> {};

void Nothing() {}

TEST_P(NamingErrors, AreRaisedWithTheirMessages) {
  // A plain function is used so that the null instance below is valid and the method's name is the
  // sole cause of the error.
  const StateMethodTable table = StateMethodTable("Broken").SubscribeToGlobalState(GetParam().method, &Nothing);
  try {
    SubscribeToGlobalStateAttribute::Subscribe(&table, nullptr);
    FAIL() << "expected an error for " << GetParam().method;
  } catch (const Exceptions::Exception& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// The words before the last are joined into the state's name. GlobalStateGameLateUpdate splits
// into Game, Late, Update, so it is looked up as state GameLate with event Update and fails.
// GlobalStateMenuLeave finds its state and fails on the event, so its message lacks the naming
// advice that the other three give.
INSTANTIATE_TEST_SUITE_P(
    Table, NamingErrors,
    ::testing::Values(
        ErrorCase{"OnMenuEnter",
                  "Please make sure you are using right method name convention for method OnMenuEnter:\n"
                  "GlobalStateNameEnter or UIStateMenuExit"},
        ErrorCase{"GlobalStateShopEnter",
                  "There is no state Shop\nPlease make sure you are using right method name convention:\n"
                  "GlobalStateNameEnter or UIStateMenuExit"},
        ErrorCase{"GlobalStateGameLateUpdate",
                  "There is no state GameLate\nPlease make sure you are using right method name convention:\n"
                  "GlobalStateNameEnter or UIStateMenuExit"},
        ErrorCase{"GlobalStateMenuLeave", "Not supported event Leave"}),
    Kestro::Testing::PrintedName());

TEST(BindingMachines, MissingMachinesAreErrors) {
  Runtime runtime;
  try {
    // The table is null too, yet the error is about the machine, so the machine must be looked up
    // before the table is read.
    SubscribeToGlobalStateAttribute::Subscribe(nullptr, nullptr);
    FAIL();
  } catch (const Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "There is no global state machine.");
  }
  try {
    SubscribeToUIStateAttribute::Subscribe(nullptr, nullptr);
    FAIL();
  } catch (const Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "There is no ui state machine.");
  }
}

TEST_F(Bindings, AFailedResolutionLeavesWhatWasResolvedInTheCache) {
  // The good row has to come first: resolution runs in table order and stops at the unknown state
  // Shop.
  const StateMethodTable table = StateMethodTable("HalfBroken")
                                     .SubscribeToGlobalState("GlobalStateMenuEnter", &Nothing)
                                     .SubscribeToGlobalState("GlobalStateShopEnter", &Nothing);
  EXPECT_THROW(SubscribeToGlobalStateAttribute::Subscribe(&table, nullptr), Exceptions::Exception);
  EXPECT_TRUE(SubscribeToStateAttribute::IsHasInfoCache(StateMark::GlobalState, table));
  // The entry for Menu stayed in the cache, and this call returns it without resolving again or
  // throwing. After a failure, a cached table may therefore be incomplete.
  EXPECT_EQ(SubscribeToStateAttribute::GetTypesInfo(StateMark::GlobalState, global, table, "GlobalState").size(), 1u);
}

}  // namespace
}  // namespace Kestro
