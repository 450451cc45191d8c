/*
 * Drives state machines through initialisation, switching, history and lookup, and checks when
 * exit and enter handlers run. The Machines fixture hooks a logging handler to both events of its
 * states; a log line holds the state's name and the machine's current state name at that moment,
 * so it proves order and timing together. A Runtime is created before the machines in these tests,
 * because global events and the registered machines belong to it. Later tests cover the single
 * global machine, its frame update and machines that hand their states a host component.
 */
#include "framework/core/StateMachine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/core/BaseGlobalStateMachine.h"
#include "framework/core/Events.h"
#include "framework/core/Exceptions.h"
#include "framework/core/HostedStateMachine.h"
#include "framework/core/Runtime.h"
#include "tests/framework/core/TestMachines.h"
#include "tests/support/ParamName.h"

namespace Kestro {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class A : public GlobalState {};
class B : public GlobalState {};
class C : public GlobalState {};
class D : public GlobalState {};
class Other : public UIState {};  // another kind of state: a global machine ignores it
// Registered through AddGeneric, its instantiation makes the machine's constructor throw
// std::logic_error instead of producing a state.
template <class X>
class Generic : public GlobalState {};

const StateTable& BaseTable() {
  // A function-local static keeps the table at one address for the whole run, so DerivedTable can
  // safely point to it as its base.
  static const StateTable table = StateTable().Add<A>("A").Add<B>("B").Add<C>("C").Add<Other>("Other");
  return table;
}

class ShadowingA : public GlobalState {};
const StateTable& DerivedTable() {
  // Rows of this table come before those of the base, and its "A" hides the base's "A". A machine
  // built from it therefore lists A, D, B, C and makes a ShadowingA for "A".
  static const StateTable table = StateTable(&BaseTable()).Add<ShadowingA>("A").Add<D>("D");
  return table;
}

class Machines : public ::testing::Test {
 protected:
  // Declared ahead of the machine, so it is built first and destroyed last.
  Runtime runtime;
  StateMachine<GlobalState> machine{"TestMachine", &DerivedTable()};
  std::vector<std::string> log;

  Machines() {
    for (const auto& name : machine.stateNames()) {
      State& s = machine.GetState(name);
      // The state's name is captured by copy because the loop variable is gone when the handler
      // runs, while the machine's current name is read at the time of the call. This handler is
      // also the first one the test hooks to the event, so it logs before handlers added in a test
      // body.
      s.enter += Subscriber<>([this, name] { log.push_back("enter " + name + " while " + machine.currentStateName()); });
      s.exit += Subscriber<>([this, name] { log.push_back("exit " + name + " while " + machine.currentStateName()); });
    }
  }
  std::vector<std::string> History() const {
    std::vector<std::string> names;
    // An entry is null if it was saved while no state was current; it is shown as "none".
    for (State* s : machine.statesHistory()) names.push_back(s ? s->name : "none");
    return names;
  }
};

TEST_F(Machines, CollectsOneStatePerClassOfItsKindWithTheSubclassShadowingTheBase) {
  EXPECT_THAT(machine.stateNames(), ElementsAre("A", "D", "B", "C"));
  EXPECT_NE(dynamic_cast<ShadowingA*>(&machine.GetState("A")), nullptr);
  EXPECT_EQ(machine.GetState("B").machine, &machine);
  EXPECT_FALSE(machine.ContainsState("Other"));
  EXPECT_TRUE(machine.ContainsState<B>());
  EXPECT_NE(machine.GetState<D>(), nullptr);
  // The name is known, but its state is a ShadowingA and not a B, so the typed lookup gives null.
  EXPECT_EQ(machine.GetState<B>("A"), nullptr);
}

TEST_F(Machines, InitEntersWithoutPreviousStateAndCallsNoExitHandlers) {
  machine.Init<A>();
  machine.SwitchToState("B");
  log.clear();
  // By now the history holds A twice, once from Init and once saved by the switch to B. Init drops
  // both and leaves just the new state, and B's exit handler stays silent although B was current.
  machine.Init<C>();
  EXPECT_THAT(log, ElementsAre("enter C while C"));
  EXPECT_THAT(History(), ElementsAre("C"));
}

TEST_F(Machines, ExitRunsWhileTheOldStateIsCurrentAndEnterAfterTheNewOneIs) {
  machine.Init<A>();
  log.clear();
  machine.ChangeState<B>();
  EXPECT_THAT(log, ElementsAre("exit A while A", "enter B while B"));
}

TEST_F(Machines, SwitchingToTheCurrentStateCallsNothingButStillSavesHistory) {
  machine.Init<A>();
  log.clear();
  machine.SwitchToState("A");
  EXPECT_THAT(log, IsEmpty());
  EXPECT_THAT(History(), ElementsAre("A", "A"));
}

TEST_F(Machines, HistoryKeepsTheThreeStatesCurrentBeforeTheLastThreeSwitches) {
  machine.Init<A>();
  machine.SwitchToState("B");
  machine.SwitchToState("C");
  machine.SwitchToState("D");
  machine.SwitchToState("A");
  // Init stores A, then the four switches save the states they leave: A, B, C and D. The history
  // holds three entries, so both As have dropped off the front.
  EXPECT_THAT(History(), ElementsAre("B", "C", "D"));
}

TEST_F(Machines, PreviousStateNeedsASwitchInBetweenAndAHistory) {
  machine.Init<A>();
  machine.ChangeToPreviousState();  // pops A itself: nothing changes
  EXPECT_EQ(machine.currentStateName(), "A");
  machine.SwitchToState("B");
  log.clear();
  // The switch to B saved A, so this pops A and runs a regular switch with both handlers.
  machine.ChangeToPreviousState();
  EXPECT_EQ(machine.currentStateName(), "A");
  EXPECT_THAT(log, ElementsAre("exit B while B", "enter A while A"));
  machine.ClearStatesHistory();
  try {
    machine.ChangeToPreviousState();
    FAIL() << "expected an error";
  } catch (const Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "There is no state machines previous states");
  }
}

TEST_F(Machines, GoingBackToAnEntrySavedWithoutCurrentStateIsAnError) {
  // Init has not run, so a null entry is saved. The history is then not empty, yet going back
  // still has to fail because the entry leads to no state.
  machine.SaveCurrentStateToHistory();
  EXPECT_THAT(History(), ElementsAre("none"));
  EXPECT_THROW(machine.ChangeToPreviousState(), Exceptions::Exception);
}

TEST_F(Machines, PreResetClearsTheCurrentStateButKeepsItsName) {
  machine.Init<B>();
  // After this event the name is stale: it still says B while the state pointer is null. Code that
  // needs to know whether a state is active must look at the pointer or IsState.
  Events::PreReset().Call();
  EXPECT_EQ(machine.currentState(), nullptr);
  EXPECT_EQ(machine.currentStateName(), "B");
  EXPECT_FALSE(machine.IsState({typeid(B), typeid(A)}));
  machine.Init<B>();
  // One match in the list is enough, and the next line shows that a base class of the current
  // state matches as well.
  EXPECT_TRUE(machine.IsState({typeid(A), typeid(B)}));
  EXPECT_TRUE(machine.IsState<GlobalState>());
}

struct SwitchCase {
  SwitchType type;
  std::vector<std::string> expected;
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
  // Indexed by the enum's value, so the names must stay in value order from 0 to 3. Regular is 3,
  // the exit bit 1 combined with the enter bit 2.
  const char* names[] = {"NoEvents", "FirePrevExitEvent", "FireNextEnterEvent", "Regular"};
  *os << names[static_cast<int>(c.type)];
}

class SwitchTypes : public Machines, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTypes, FireTheHandlersTheirBitsName) {
  machine.Init<A>();
  log.clear();
  // The bits decide just which handlers run; B becomes current in the four cases, even with
  // NoEvents.
  machine.SwitchToState("B", GetParam().type, true);
  EXPECT_EQ(log, GetParam().expected);
  EXPECT_EQ(machine.currentStateName(), "B");
}

INSTANTIATE_TEST_SUITE_P(Table, SwitchTypes,
                         ::testing::Values(SwitchCase{SwitchType::NoEvents, {}},
                                           SwitchCase{SwitchType::FirePrevExitEvent, {"exit A while A"}},
                                           SwitchCase{SwitchType::FireNextEnterEvent, {"enter B while B"}},
                                           SwitchCase{SwitchType::Regular, {"exit A while A", "enter B while B"}}),
                         Kestro::Testing::PrintedName());

TEST_F(Machines, EnterHandlersAddedDuringAnEnterRunFromTheNextEnter) {
  int late = 0;
  State& b = machine.GetState("B");
  // Changes the handler list while that list is being called. The first enter adds one counter,
  // which must wait, so late stays 0. The second enter runs that counter and adds another, which
  // waits in turn, so late ends at 1 and not 2.
  b.enter += Subscriber<>([&] { b.enter += Subscriber<>([&late] { ++late; }); });
  machine.Init<A>();
  machine.SwitchToState("B");
  EXPECT_EQ(late, 0);
  machine.SwitchToState("A");
  machine.SwitchToState("B");
  EXPECT_EQ(late, 1);
}

TEST_F(Machines, AHandlerThatSwitchesAgainStartsANestedSwitchAtOnce) {
  State& b = machine.GetState("B");
  // GoTo runs in the middle of B's enter event, so the whole switch to C finishes before the outer
  // SwitchToState returns. The caller asked for B but finds C current.
  b.enter += Subscriber<>([&b] { b.GoTo<C>(); });
  machine.Init<A>();
  log.clear();
  machine.SwitchToState("B");
  EXPECT_THAT(log, ElementsAre("exit A while A", "enter B while B", "exit B while B", "enter C while C"));
  EXPECT_EQ(machine.currentStateName(), "C");
}

TEST(UIMachine, ClosingAStateGoesBackToThePreviousOne) {
  Runtime runtime;
  Testing::TestUIMachine ui;
  ui.Init<Testing::TestUIMachine::Menu>();
  ui.ChangeState<Testing::TestUIMachine::Settings>();
  // The state is asked to close, not the machine; Menu comes back because the switch to Settings
  // had saved it in the history.
  ui.currentState()->CloseState();
  EXPECT_EQ(ui.currentStateName(), "Menu");
}

TEST_F(Machines, UnknownStatesAreErrorsWithTheirMessages) {
  try {
    machine.Init("Nope");
    FAIL();
  } catch (const Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "Machine [TestMachine] does not have state [Nope]");
  }
  machine.Init<A>();
  try {
    machine.SwitchToState("Nope");
    FAIL();
  } catch (const Exceptions::Exception& e) {
    // A failed switch wraps the message that Init gives: the state it was called from goes in
    // front, with no space between, and a newline goes at the end.
    EXPECT_STREQ(e.what(), "Transition called from [A]Machine [TestMachine] does not have state [Nope]\n");
  }
  EXPECT_THAT(History(), ElementsAre("A", "A"));  // saved before the check
  // A direct lookup by name throws std::out_of_range, whereas Init and SwitchToState above throw
  // the framework's own exception.
  EXPECT_THROW(machine.GetState("Nope"), std::out_of_range);
}

TEST(StateMachine, AGenericStateClassIsRefused) {
  Runtime runtime;
  const StateTable table = StateTable().AddGeneric<Generic<int>>("Generic`1");
  EXPECT_THROW((StateMachine<GlobalState>("TestMachine", &table)), std::logic_error);
}

TEST(GlobalMachine, ThereIsExactlyOnePerRuntime) {
  Runtime runtime;
  try {
    BaseGlobalStateMachine::GetInstance();
    FAIL();
  } catch (const Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "There is no global state machine.");
  }
  {
    Testing::TestGlobalMachine first;
    EXPECT_EQ(&BaseGlobalStateMachine::GetInstance(), &first);
    try {
      // This constructor has to throw without disturbing the registration of the first machine,
      // which is checked after the catch.
      Testing::TestGlobalMachine second;
      FAIL();
    } catch (const Exceptions::Exception& e) {
      EXPECT_STREQ(e.what(), "There is could be just one global state machine.");
    }
    EXPECT_EQ(&BaseGlobalStateMachine::GetInstance(), &first);
    EXPECT_FALSE(first.ContainsState("BaseMenu"));  // abstract bases are never made
    EXPECT_TRUE(first.ContainsState("Menu"));
  }
  // The block has ended and destroyed the first machine, so its registration must be gone as well.
  EXPECT_THROW(BaseGlobalStateMachine::GetInstance(), Exceptions::Exception);
}

TEST(GlobalMachine, ItsCurrentStateFollowsTheFrameworkUpdate) {
  Runtime runtime;
  Testing::TestGlobalMachine global;
  int updates = 0;
  global.GetState("Game").update += Subscriber<>([&updates] { ++updates; });
  global.Init<Testing::TestGlobalMachine::Game>();
  Events::Update().Call();
  Events::Update().Call();
  global.SwitchToState("Menu");
  // Game has been left, so this third update must not reach its handler and the count stays at 2.
  Events::Update().Call();
  EXPECT_EQ(updates, 2);
}

// ---- hosted machines ----------------------------------------------------------------------

class Carrier : public Engine::Component {
  KESTRO_REFLECTED(Carrier)
};
KESTRO_TYPE(Carrier, "Kestro.Testing.Carrier", Engine::Component)
void Carrier::Reflect(Engine::TypeBuilder<Carrier>&) {}

class Idle : public HostedState<Carrier, GlobalState> {
 public:
  Carrier* Host() const { return host; }
  // Copies the name seen inside SetUp, which proves that the machine names a state before setting
  // it up.
  std::string setUpSawName;
  void SetUp() override { setUpSawName = name; }
};
class Running : public HostedState<Carrier, GlobalState> {
 public:
  Carrier* Host() const { return host; }
};

TEST(HostedMachine, TakesStatesFromItsOwnAndItsHostsTablesAndHandsThemTheHost) {
  Runtime runtime;
  Carrier& carrier = runtime.world().CreateObject("runner").AddComponent<Carrier>();
  const StateTable machineTable = StateTable().Add<Idle>("Idle");
  // Idle stands in both tables but must be made once. The machine's own table is read first, which
  // gives the order Idle, Run.
  const StateTable hostTable = StateTable().Add<Running>("Run").Add<Idle>("Idle");
  HostedStateMachine<GlobalState> machine(&carrier, "RunnerMachine", &machineTable, &hostTable);
  EXPECT_THAT(machine.stateNames(), ElementsAre("Idle", "Run"));
  EXPECT_EQ(machine.GetState<Idle>()->Host(), &carrier);
  EXPECT_EQ(machine.GetState<Running>()->Host(), &carrier);
  EXPECT_EQ(machine.GetState<Idle>()->setUpSawName, "Idle");

  // Without a host the machine takes no states, not even those of its own table, and the
  // constructor does not throw.
  HostedStateMachine<GlobalState> hostless(nullptr, "RunnerMachine", &machineTable, &hostTable);
  EXPECT_THAT(hostless.stateNames(), IsEmpty());
}

}  // namespace
}  // namespace Kestro
