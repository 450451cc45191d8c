// The runners' own state machine: name-keyed states (a derived owner's state answers for the base
// state of the same name), typed owners at every level, the order of exit, enter and observers,
// the same-state warning, and refusal of a state that is not registered.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/core/Exceptions.h"
#include "game/runners/StateMachine.h"

namespace Kestro::Application::Entities {
namespace {

using ::testing::ElementsAre;

// Records each callback of small test states as text in their owner's list, so that a test can
// compare the exact order of exit, enter, update and observer. The states reach that list through
// their host pointer, and Derived puts its own B on top of the base one to test lookup by name.
// Each test registers its states with WriteStates before it sets or switches one, and often clears
// the list first to drop the entries of its setup.
class Owner : public StateMachine {
 public:
  class A;
  class B;
  std::vector<std::string> calls;
  std::string ownerTag = "owner";
};

class Owner::A : public StateOf<Owner> {
  // The full text appears in the error for an unregistered state, while lookups and
  // GetCurrentStateName use the short name, A.
  KESTRO_ENTITY_STATE("Tests.Owner.A")
 public:
  // Notes only whether a previous state was given: SetState passes null and SwitchState passes the
  // state being left.
  void OnEnter(State* prev) override { host->calls.push_back(std::string("A.enter:") + (prev ? "prev" : "none")); }
  void OnExit(State*) override { host->calls.push_back("A.exit"); }
  void Update() override { host->calls.push_back("A.update"); }
};

class Owner::B : public StateOf<Owner> {
  KESTRO_ENTITY_STATE("Tests.Owner.B")
 public:
  void OnEnter(State* prev) override {
    host->calls.push_back(std::string("B.enter:") + (prev ? "prev" : "none"));
    // While entering, the machine still reports the state being left.
    host->calls.push_back(std::string("current:") + std::string(host->GetCurrentStateName()));
  }
  void OnExit(State*) override { host->calls.push_back("B.exit"); }
  // Data kept in the state object itself, which shows whether an instance is still the old one.
  int counter = 0;
};

class Derived : public Owner {
 public:
  class B;
  std::string derivedTag = "derived";
};

// Built on Owner::B, so it keeps that state's OnExit and still logs "B.exit". Its short name is B
// as well, which lets it answer for the base state.
class Derived::B : public StateOf<Derived, Owner::B> {
  KESTRO_ENTITY_STATE("Tests.Derived.B")
 public:
  void OnEnter(State* prev) override {
    // The base part runs first, so its two entries come before "DerivedB.enter" in the expected
    // lists.
    Owner::B::OnEnter(prev);
    // Both levels reach their own owner type through their own host.
    host->calls.push_back("DerivedB.enter:" + host->derivedTag);
  }
};

// gtest builds a new fixture for each test, so every test has its own world and no warning from
// another test can be found in the log.
class StateMachineTest : public ::testing::Test {
 protected:
  template <class T>
  T& Make() {
    return world.CreateObject("runner").AddComponent<T>();
  }
  bool Warned(const std::string& name) {
    // Looks for the text anywhere in a line, so whatever the log puts before or after it does not
    // matter.
    for (const auto& line : world.log().Recent())
      if (line.find("Attempting to set same state [" + name + "] multiple times") != std::string::npos) return true;
    return false;
  }
  Engine::World world;
};

TEST_F(StateMachineTest, SetStateEntersWithoutAPreviousStateAndWithoutExitingTheOldOne) {
  Owner& m = Make<Owner>();
  m.WriteStates({StateMachine::Class<Owner::A>(), StateMachine::Class<Owner::B>()});
  m.SetState<Owner::A>();
  m.SetState<Owner::B>();
  // There is no "A.exit" although A was current: SetState only enters.
  EXPECT_THAT(m.calls, ElementsAre("A.enter:none", "B.enter:none", "current:A"));
  EXPECT_EQ(m.GetCurrentStateName(), "B");
}

TEST_F(StateMachineTest, TheSameStateTwiceWarnsAndRunsNothing) {
  Owner& m = Make<Owner>();
  m.WriteStates({StateMachine::Class<Owner::A>(), StateMachine::Class<Owner::B>()});
  m.SetState<Owner::A>();
  m.calls.clear();
  m.SetState<Owner::A>();
  m.SwitchState<Owner::A>();
  // Covers both calls above: neither SetState nor SwitchState may exit or enter the current state
  // again.
  EXPECT_TRUE(m.calls.empty());
  EXPECT_TRUE(Warned("A"));
}

TEST_F(StateMachineTest, SwitchStateExitsThenEntersThenTellsTheObserversThenBecomesCurrent) {
  Owner& m = Make<Owner>();
  m.WriteStates({StateMachine::Class<Owner::A>(), StateMachine::Class<Owner::B>()});
  m.SetState<Owner::A>();
  State* observedPrev = nullptr;
  State* observedNext = nullptr;
  // The observer writes to the same list as the states, which fixes its place after the enter.
  m.stateChanged = [&](State* prev, State* next) {
    observedPrev = prev;
    observedNext = next;
    m.calls.push_back("observer");
  };
  // Kept before the switch, because afterwards GetCurrentState returns B.
  State* a = m.GetCurrentState();
  m.calls.clear();
  m.SwitchState<Owner::B>();
  EXPECT_THAT(m.calls, ElementsAre("A.exit", "B.enter:prev", "current:A", "observer"));
  EXPECT_EQ(observedPrev, a);
  EXPECT_EQ(observedNext, m.GetCurrentState());
  EXPECT_EQ(m.GetCurrentStateName(), "B");
}

TEST_F(StateMachineTest, ABaseStateRequestFindsTheDerivedOwnersStateOfTheSameName) {
  Derived& m = Make<Derived>();
  // Only the derived B is registered, so the name B can lead to no other instance.
  m.WriteStates({StateMachine::Class<Owner::A>(), StateMachine::Class<Derived::B>()});
  m.SetState<Owner::A>();
  m.calls.clear();
  m.SwitchState<Owner::B>();  // base code names the base class
  EXPECT_THAT(m.calls, ElementsAre("A.exit", "B.enter:prev", "current:A", "DerivedB.enter:derived"));
  EXPECT_TRUE(m.IsIn<Derived::B>());
}

TEST_F(StateMachineTest, TheSameInstanceThroughAnotherTypeIsLeftAndEnteredAgain) {
  Derived& m = Make<Derived>();
  m.WriteStates({StateMachine::Class<Owner::A>(), StateMachine::Class<Derived::B>()});
  m.SetState<Derived::B>();
  m.calls.clear();
  // The name leads to the instance that is already current, yet this is no repeat: the state was
  // set as Derived::B and is now asked for as Owner::B. It therefore exits and enters again, with
  // itself as the previous state.
  m.SwitchState<Owner::B>();
  EXPECT_THAT(m.calls, ElementsAre("B.exit", "B.enter:prev", "current:B", "DerivedB.enter:derived"));
}

TEST_F(StateMachineTest, WritingTheStatesAgainReplacesEveryInstance) {
  Owner& m = Make<Owner>();
  m.WriteStates({StateMachine::Class<Owner::A>(), StateMachine::Class<Owner::B>()});
  // FindState returns the instance without entering it; the cast holds because Owner::B is the
  // class registered under that name.
  static_cast<Owner::B*>(m.FindState("B"))->counter = 5;
  // Builds new instances, so the 5 is gone and a state pointer from before this call must be
  // looked up again.
  m.WriteStates({StateMachine::Class<Owner::A>(), StateMachine::Class<Owner::B>()});
  EXPECT_EQ(static_cast<Owner::B*>(m.FindState("B"))->counter, 0);
}

TEST_F(StateMachineTest, AStateThatIsNotRegisteredIsRefusedAndNothingChanges) {
  Owner& m = Make<Owner>();
  m.WriteStates({StateMachine::Class<Owner::A>()});
  m.SetState<Owner::A>();
  m.calls.clear();
  // Caught by hand instead of with EXPECT_THROW, so that the message can be checked as well.
  try {
    m.SwitchState<Owner::B>();
    FAIL() << "expected an error";
  } catch (const Kestro::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "StateMachine does not have state Tests.Owner.B");
  }
  // The lookup must fail before A is exited; otherwise the runner would stay in a state that has
  // already been left.
  EXPECT_TRUE(m.calls.empty());
  EXPECT_EQ(m.GetCurrentStateName(), "A");
}

TEST_F(StateMachineTest, ANameRegisteredTwiceIsAnError) {
  Owner& m = Make<Owner>();
  // The full names differ, but both end in the short name B, and one name cannot lead to two
  // states.
  EXPECT_THROW(m.WriteStates({StateMachine::Class<Owner::B>(), StateMachine::Class<Derived::B>()}),
               std::invalid_argument);
}

TEST_F(StateMachineTest, TheFrameStepReachesTheCurrentStateOnly) {
  Owner& m = Make<Owner>();
  m.WriteStates({StateMachine::Class<Owner::A>(), StateMachine::Class<Owner::B>()});
  world.Frame();  // no state yet: nothing to call
  m.SetState<Owner::A>();
  // Drops the "A.enter:none" entry, leaving one update for each of the two frames.
  m.calls.clear();
  world.Frame();
  world.Frame();
  EXPECT_THAT(m.calls, ElementsAre("A.update", "A.update"));
}

}  // namespace
}  // namespace Kestro::Application::Entities
