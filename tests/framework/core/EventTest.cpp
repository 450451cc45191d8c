/*
 * Checks what an event does when its subscriber list changes during a raise, when subscribers
 * count as equal, and how the untyped IEvent interface subscribes and unsubscribes. In the
 * EventWalk tests, listeners append their id to one shared log and may add, remove or raise from
 * inside their own call, so the log shows the exact path of the walk. Removal works by equality,
 * which is why a subscriber built anew from the same object and method can take the first one off.
 * The remaining tests use Payload or counters to see which arguments arrive and how often.
 */
#include "framework/core/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/core/ItemData.h"

namespace Kestro {
namespace {

using ::testing::ElementsAre;

// Records its calls by name into a shared log.
struct Listener {
  std::string id;
  std::vector<std::string>* log;
  // Must point to the event being raised for the methods that change or raise it; OnCall does not
  // use it.
  Event<>* event = nullptr;
  // Used both ways: OnCallRemoveOther takes it off the event, and OnCallAddLate adds it.
  Subscriber<> toRemove;

  void OnCall() { log->push_back(id); }
  // The subscriber is built anew here and still matches the stored one, because object and method
  // are the same.
  void OnCallRemoveSelf() {
    log->push_back(id);
    *event -= Subscriber(this, &Listener::OnCallRemoveSelf);
  }
  void OnCallRemoveOther() {
    log->push_back(id);
    *event -= toRemove;
  }
  void OnCallRaiseAgain() {
    log->push_back(id);
    // Stops the recursion: the first call leaves one entry and raises again, the nested call
    // leaves two and does not.
    if (log->size() < 2) event->Call();
  }
  // Appends another copy each time it is called, so a test that raises twice removes this listener
  // in between.
  void OnCallAddLate() {
    log->push_back(id);
    *event += toRemove;
  }
};

struct Payload {
  std::vector<std::string> seen;
  void OnInt(int v) { seen.push_back("int " + std::to_string(v)); }
  void OnPair(int a, int b) { seen.push_back(std::to_string(a) + "," + std::to_string(b)); }
  void OnText(const std::string& s) { seen.push_back(s); }
  void OnItem(const ItemData& item) { seen.push_back(item.itemName); }
  // Const, to check that a const and a non-const pointer to one object give equal subscribers.
  void OnPeek(float) const {}
  // Same signature as OnInt, so that two subscribers can differ in the method alone.
  void OnOtherInt(int v) { seen.push_back("other " + std::to_string(v)); }
};

class EventWalk : public ::testing::Test {
 protected:
  std::vector<std::string> log;
  Event<> event{"Walk"};
  // The listeners point into the log and event declared above, so those have to be constructed
  // first.
  Listener a{"a", &log, &event, {}}, b{"b", &log, &event, {}}, c{"c", &log, &event, {}};
};

TEST_F(EventWalk, CallsSubscribersInTheOrderAdded) {
  // The sum is assigned back to the same event, which is allowed; assigning a different event
  // throws, as AnEventIsNeverReplacedByAnother shows.
  event = event + Subscriber(&a, &Listener::OnCall);
  event = event + Subscriber(&b, &Listener::OnCall);
  event += Subscriber(&c, &Listener::OnCall);
  event.Call();
  EXPECT_THAT(log, ElementsAre("a", "b", "c"));
}

TEST_F(EventWalk, SubscriberRemovingItselfDoesNotMakeTheWalkSkipTheNext) {
  event += Subscriber(&a, &Listener::OnCall);
  // When b leaves position 1, c moves from 2 to 1. A walk that simply went on to position 2 would
  // miss c.
  event += Subscriber(&b, &Listener::OnCallRemoveSelf);
  event += Subscriber(&c, &Listener::OnCall);
  event.Call();
  EXPECT_THAT(log, ElementsAre("a", "b", "c"));
  log.clear();
  event.Call();
  EXPECT_THAT(log, ElementsAre("a", "c"));
}

TEST_F(EventWalk, RemovingOneAlreadyCalledKeepsTheRestOfTheWalk) {
  event += Subscriber(&a, &Listener::OnCall);
  // Removing a while b runs shifts both b and c down by one, so the walk's position has to follow
  // the removal.
  b.toRemove = Subscriber(&a, &Listener::OnCall);
  event += Subscriber(&b, &Listener::OnCallRemoveOther);
  event += Subscriber(&c, &Listener::OnCall);
  event.Call();
  EXPECT_THAT(log, ElementsAre("a", "b", "c"));
}

TEST_F(EventWalk, RemovingOneNotYetReachedMeansItIsNotCalled) {
  a.toRemove = Subscriber(&c, &Listener::OnCall);
  event += Subscriber(&a, &Listener::OnCallRemoveOther);
  event += Subscriber(&b, &Listener::OnCall);
  event += Subscriber(&c, &Listener::OnCall);
  event.Call();
  EXPECT_THAT(log, ElementsAre("a", "b"));
}

TEST_F(EventWalk, SubscriberAddedDuringTheRaiseIsFirstCalledByTheNext) {
  a.toRemove = Subscriber(&c, &Listener::OnCall);
  event += Subscriber(&a, &Listener::OnCallAddLate);
  event += Subscriber(&b, &Listener::OnCall);
  // The raise covers the subscribers present when it began: c is in the list by the time b is
  // called, but waits for the next raise.
  event.Call();
  EXPECT_THAT(log, ElementsAre("a", "b"));
  log.clear();
  // Without this, a would append a second c during the next raise.
  event -= Subscriber(&a, &Listener::OnCallAddLate);
  event.Call();
  EXPECT_THAT(log, ElementsAre("b", "c"));
}

TEST_F(EventWalk, RemovingASubscriberAddedDuringTheRaiseDoesNotCutTheWalkShort) {
  // a appends c and b removes it again: the walk over a, b, d must still reach d.
  a.toRemove = Subscriber(&c, &Listener::OnCall);
  // The list grows from a, b, d to a, b, d, c and shrinks again. As c lies beyond the three
  // entries the walk set out to visit, its removal must not lower that number, or d would be
  // missed.
  b.toRemove = Subscriber(&c, &Listener::OnCall);
  Listener d{"d", &log, &event, {}};
  event += Subscriber(&a, &Listener::OnCallAddLate);
  event += Subscriber(&b, &Listener::OnCallRemoveOther);
  event += Subscriber(&d, &Listener::OnCall);
  event.Call();
  EXPECT_THAT(log, ElementsAre("a", "b", "d"));
}

TEST_F(EventWalk, ReentrantRaiseCallsEveryoneAndEndsTheOuterWalk) {
  event += Subscriber(&a, &Listener::OnCallRaiseAgain);
  event += Subscriber(&b, &Listener::OnCall);
  event += Subscriber(&c, &Listener::OnCall);
  // If the outer walk went on after the nested raise, b and c would be logged a second time.
  event.Call();
  // outer: a → inner: a, b, c → outer stops
  EXPECT_THAT(log, ElementsAre("a", "a", "b", "c"));
}

TEST_F(EventWalk, SameSubscriberTwiceIsCalledTwiceAndOneRemovalLeavesOne) {
  event += Subscriber(&a, &Listener::OnCall);
  event += Subscriber(&a, &Listener::OnCall);
  event.Call();
  EXPECT_THAT(log, ElementsAre("a", "a"));
  // Takes off one of two equal entries, not both, so subscriptions and removals have to be paired.
  event -= Subscriber(&a, &Listener::OnCall);
  log.clear();
  event.Call();
  EXPECT_THAT(log, ElementsAre("a"));
}

TEST_F(EventWalk, AnEscapingExceptionEndsTheWalkAndTheNextRaiseStartsAfresh) {
  // Captured by reference, so the same subscriber throws in the first raise and returns in the
  // second.
  bool fail = true;
  event += Subscriber(&a, &Listener::OnCall);
  event += Subscriber<>([&fail] {
    if (fail) throw std::runtime_error("boom");
  });
  event += Subscriber(&b, &Listener::OnCall);
  EXPECT_THROW(event.Call(), std::runtime_error);
  EXPECT_THAT(log, ElementsAre("a"));
  fail = false;
  log.clear();
  // Starts from a again: the position reached before the exception must not be carried over into
  // this raise.
  event.Call();
  EXPECT_THAT(log, ElementsAre("a", "b"));
}

TEST_F(EventWalk, RaisingWithoutSubscribersOnlyRunsTheLoggingHooks) {
  // Overrides the two logging hooks to record their order; saving comes before printing.
  struct Hooked : Event<int> {
    using Event<int>::Event;
    std::vector<std::string> calls;
    void SaveLogs(const int&) override { calls.push_back("save"); }
    void PrintLogs(const int&) override { calls.push_back("print"); }
  } hooked("Hooked");
  hooked.Call(3);
  EXPECT_THAT(hooked.calls, ElementsAre("save", "print"));
  // A raise that finds no subscribers is not counted, though both hooks ran.
  EXPECT_EQ(hooked.invokeCount, 0);
}

TEST(Subscriber, SeparatelyMadeSubscribersForTheSameObjectAndMethodAreEqual) {
  Payload p, q;
  EXPECT_EQ(Subscriber(&p, &Payload::OnInt), Subscriber(&p, &Payload::OnInt));
  EXPECT_FALSE(Subscriber(&p, &Payload::OnInt) == Subscriber(&q, &Payload::OnInt));
  EXPECT_FALSE(Subscriber(&p, &Payload::OnInt) == Subscriber(&p, &Payload::OnOtherInt));
  const Payload& constant = p;
  // Constness of the pointer plays no part in equality; the object's address and the method
  // decide.
  EXPECT_EQ(Subscriber(&constant, &Payload::OnPeek), Subscriber(&p, &Payload::OnPeek));
  Event<int> event("Number");
  event += Subscriber(&p, &Payload::OnInt);
  event += Subscriber(&q, &Payload::OnInt);
  // Equal method but different object: q stays subscribed and p receives nothing.
  event -= Subscriber(&p, &Payload::OnInt);
  event.Call(4);
  EXPECT_TRUE(p.seen.empty());
  EXPECT_THAT(q.seen, ElementsAre("int 4"));
}

void FreeHandler(int) {}
void OtherFreeHandler(int) {}

TEST(Subscriber, FreeFunctionsAndCapturelessLambdasCompareByFunction) {
  EXPECT_EQ(Subscriber(&FreeHandler), Subscriber(&FreeHandler));
  EXPECT_FALSE(Subscriber(&FreeHandler) == Subscriber(&OtherFreeHandler));
  auto lambda = [](const int&) {};
  EXPECT_EQ(Subscriber<int>(lambda), Subscriber<int>(lambda));
  int captured = 0;
  auto capturing = [&captured](const int& v) { captured += v; };
  // A capturing lambda has no function address to compare, so identity comes from the Subscriber
  // that wraps it and is shared by its copies. To remove such a subscriber later, keep it or a
  // copy; wrapping the lambda again gives an unequal one.
  Subscriber<int> shared(capturing);
  Subscriber<int> copy = shared;
  EXPECT_EQ(shared, copy);
  EXPECT_FALSE(shared == Subscriber<int>(capturing));  // a separate capture is another subscriber
}

TEST(Event, PayloadsReachSubscribersInParameterOrder) {
  Payload p;
  Event<int, int> pair("Pair");
  Event<std::string> text("Text");
  Event<ItemData> item("Item");
  pair += Subscriber(&p, &Payload::OnPair);
  text += Subscriber(&p, &Payload::OnText);
  item += Subscriber(&p, &Payload::OnItem);
  pair.Call(1, 2);
  text.Call("hello");
  item.Call(ItemData{"skins", "red", 3});
  EXPECT_THAT(p.seen, ElementsAre("1,2", "hello", "red"));
}

TEST(Event, AnEventIsNeverReplacedByAnother) {
  Event<> a("A"), b("B");
  EXPECT_NO_THROW(a = a);
  EXPECT_THROW(a = b, Exceptions::Exception);
}

TEST(IEventInterface, ActionSubscriptionIsTakenBackByItsHandle) {
  Event<int> event("Number");
  int calls = 0;
  // Through the base interface the argument types are unknown, so the action takes none and the
  // int of each raise is dropped.
  IEvent& loose = event;
  IEvent::Handle handle = loose.Subscribe([&calls] { ++calls; });
  event.Call(1);
  loose.Unsubscribe(handle);
  event.Call(2);
  EXPECT_EQ(calls, 1);
}

TEST(IEventInterface, HandleOfAnotherEventKindRemovesNothing) {
  Event<int> numbers("Numbers");
  Event<> plain("Plain");
  int calls = 0;
  numbers.Subscribe([&calls] { ++calls; });
  // Comes from an event with another signature. Neither this handle nor an empty one matches, and
  // both are ignored without an error, so the count still reaches 1.
  IEvent::Handle foreign = plain.Subscribe([] {});
  numbers.Unsubscribe(foreign);
  numbers.Unsubscribe(IEvent::Handle());
  numbers.Call(1);
  EXPECT_EQ(calls, 1);
}

TEST(IEventInterface, ArgumentArraySubscriptionBoxesThePayload) {
  Event<int, std::string, ItemData> event("Three");
  std::vector<std::any> received;
  // Wrapped in std::function explicitly, to choose the overload that takes the argument array over
  // the one for an action without arguments.
  event.Subscribe(std::function<void(const IEvent::Arguments&)>([&](const IEvent::Arguments& args) { received = args; }));
  event.Call(7, "seven", ItemData{"g", "i", 2});
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(std::any_cast<int>(received[0]), 7);
  // The literal was converted to the event's parameter type before boxing, so the cast has to name
  // std::string; any_cast needs the exact type.
  EXPECT_EQ(std::any_cast<std::string>(received[1]), "seven");
  EXPECT_EQ(std::any_cast<ItemData>(received[2]).itemIndex, 2);
}

TEST(IEventInterface, ArgumentArraySubscriptionOnAPlainEventIsRefused) {
  Event<> event("Plain");
  try {
    event.Subscribe(std::function<void(const IEvent::Arguments&)>([](const IEvent::Arguments&) {}));
    FAIL() << "expected an error";
  } catch (const Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "This should not be called!");
  }
  // The refusal comes before anything is stored, so the event is unchanged after the exception.
  EXPECT_TRUE(event.subscribers.empty());
}

}  // namespace
}  // namespace Kestro
