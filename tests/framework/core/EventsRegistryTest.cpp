/*
 * Checks how events are created, named, found and traced for each runtime, and how text messages
 * from native plug-ins become events. A registry is given a set of lists, lets each declare its
 * events into its own pointer fields, and refuses names that clash. The static accessors on Events
 * reach the current runtime's registry, so a Runtime has to exist before they are used. The
 * message tests send text to the world object named "events" and read the result back from the
 * in-memory trace.
 */
#include "framework/core/Events.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/core/EventRegistry.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Runtime.h"
#include "tests/framework/core/TraceLines.h"
#include "tests/support/ParamName.h"

namespace Kestro {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(EventsRegistry, CreatesTheFrameworkEventsInDeclarationOrderNamedAfterTheirFields) {
  Runtime runtime;
  const auto& events = runtime.events().events();
  // Adding or moving a framework event changes this count or the positions below, because the
  // registry keeps declaration order.
  ASSERT_EQ(events.size(), 75u);
  EXPECT_EQ(events.front()->GetName(), "AdEnabled");
  EXPECT_EQ(events[2]->GetName(), "ApplicationLoaded");
  EXPECT_EQ(events.back()->GetName(), "VibrationStateChanged");
  // The accessor and the lookup by name give the same object, not two events with one name; an
  // unknown name gives null.
  EXPECT_EQ(&Events::PostReset(), Events::Find("PostReset"));
  EXPECT_EQ(Events::PostReset().name, "PostReset");
  EXPECT_EQ(Events::Find("NoSuchEvent"), nullptr);
}

TEST(EventsRegistry, EachRuntimeHasItsOwnEvents) {
  int calls = 0;
  {
    // The scope ends the first runtime before the second is made, so the later Reset goes to a new
    // event without subscribers and the count stays at 1.
    Runtime first;
    Events::Reset() += Subscriber<>([&calls] { ++calls; });
    Events::Reset().Call();
  }
  Runtime second;
  Events::Reset().Call();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Events::Reset().subscribers.empty());
}

struct FirstList final : EventList {
  // Null until the registry calls Declare, which fills the field through the reference passed to
  // it.
  Event<>* Shared = nullptr;
  Event<int>* Own = nullptr;
  // Goes into the message about a duplicate, where ".Events" follows it.
  const char* DeclaringClass() const override { return "Kestro.First"; }
  void Declare(EventRegistry& r) override {
    r.Declare(DeclaringClass(), "Shared", Shared);
    r.Declare(DeclaringClass(), "Own", Own);
  }
};
struct SecondList final : EventList {
  // Clashes with the name in FirstList on purpose. The declaring class differs, which shows that
  // names have to be unique across all lists and not just within one.
  Event<>* Shared = nullptr;
  Event<>* Later = nullptr;
  const char* DeclaringClass() const override { return "Kestro.Second"; }
  void Declare(EventRegistry& r) override {
    r.Declare(DeclaringClass(), "Shared", Shared);
    r.Declare(DeclaringClass(), "Later", Later);
  }
};

TEST(EventsRegistry, DuplicateNamesAreLoggedThenRefusedOnceEveryListIsVisited) {
  Engine::World world;
  std::vector<std::unique_ptr<EventList>> lists;
  lists.push_back(std::make_unique<FirstList>());
  lists.push_back(std::make_unique<SecondList>());
  try {
    // The constructor throws, so no registry is left to ask. The detail about the clash is read
    // from the world's log, which was made earlier and survives.
    EventRegistry registry(world, std::move(lists));
    FAIL() << "expected an error";
  } catch (const Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "There are multiple events with same name in this project -_-");
  }
  EXPECT_TRUE(world.log().Contains(
      "Event [Shared] already defined in project but class [Kestro.Second.Events] contains it too"));
}

TEST(EventsRegistry, DeclaringListsAreFoundByTypeWithTheirFieldsFilled) {
  Engine::World world;
  std::vector<std::unique_ptr<EventList>> single;
  single.push_back(std::make_unique<FirstList>());
  // The registry takes over the lists, so the filled fields are reached through List afterwards.
  EventRegistry ok(world, std::move(single));
  auto* list = ok.List<FirstList>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ok.Find("Shared"), list->Shared);
  EXPECT_EQ(ok.Find("Own"), list->Own);
  // A type that was not handed in gives null, so callers have to be ready for that.
  EXPECT_EQ(ok.List<SecondList>(), nullptr);
}

TEST(EventsRegistry, RequestResetDeliversPreResetResetPostResetEachToAllBeforeTheNext) {
  Runtime runtime;
  std::vector<std::string> order;
  for (const char* who : {"x", "y"}) {
    // Copied into a string and captured by value, so each subscriber keeps its own letter after
    // the loop has moved on.
    const std::string w = who;
    Events::PreReset() += Subscriber<>([&order, w] { order.push_back("Pre" + w); });
    Events::Reset() += Subscriber<>([&order, w] { order.push_back("Reset" + w); });
    Events::PostReset() += Subscriber<>([&order, w] { order.push_back("Post" + w); });
  }
  // Storing the sum back into the same event keeps the earlier subscribers and puts the new one
  // last.
  Events::PostReset() = Events::PostReset() + Subscriber<>([&order] { order.push_back("Post stored back"); });
  Events::RequestReset();
  EXPECT_THAT(order, ElementsAre("Prex", "Prey", "Resetx", "Resety", "Postx", "Posty", "Post stored back"));
}

TEST(EventsRegistry, EveryRaiseIsOneTraceLineWithItsPayload) {
  Runtime runtime;
  runtime.world().trace().OpenInMemory();
  Engine::Object& runner = runtime.world().CreateObject("runner");
  Event<Engine::Object*> spotted("Spotted");
  // This event was made outside the registry and is traced because it is given a world here; the
  // one named Untraced gets none and leaves no line.
  spotted.SetTraceWorld(&runtime.world());
  Events::LevelSucceed().Call(4, 2);
  Events::ApplicationPaused().Call(false);
  Events::RemoteParametersReceived().Call("{\"a\":1}");
  Events::ItemSelected().Call(ItemData{"skins", "red", 3});
  spotted.Call(&runner);
  Event<> untraced("Untraced");  // not a registry event
  untraced.Call();
  const auto lines = Testing::ParseTrace(runtime.world().trace().memory());
  // Six raises, five lines.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].event, "LevelSucceed");
  EXPECT_EQ(lines[0].args, "[4,2]");
  EXPECT_EQ(lines[1].args, "[false]");
  // Text is quoted and its inner quotes escaped, so {"a":1} stays one argument. An item is written
  // as its three fields joined by slashes, and an object by its name.
  EXPECT_EQ(lines[2].args, "[\"{\\\"a\\\":1}\"]");
  EXPECT_EQ(lines[3].args, "[\"skins/red/3\"]");
  EXPECT_EQ(lines[4].args, "[\"runner\"]");
}

TEST(EventsRegistry, TheEventsObjectExistsOnlyWhenStartedFromTheFirstScene) {
  {
    Runtime runtime;
    // Native messages are addressed to this name, so it is part of the contract with the plug-ins
    // and not just a label.
    Engine::Object* object = runtime.world().Find("events");
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetComponent<Events>(), nullptr);
  }
  Runtime later(RuntimeOptions{0, 2});
  EXPECT_EQ(later.world().Find("events"), nullptr);
}

// ---- native plug-in answers ---------------------------------------------------------------

struct MessageCase {
  const char* handler;
  const char* text;
  // An empty list means that the message must raise nothing.
  std::vector<std::string> expected;  // trace lines as "Name args"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// MessageCase.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.handler << ' ' << c.text; }

class NativeMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(NativeMessages, TurnIntoTheirEvents) {
  const MessageCase& c = GetParam();
  Runtime runtime;
  runtime.world().trace().OpenInMemory();
  // True is expected for rows that raise nothing too: it tells that the message was delivered, not
  // that its text was understood.
  EXPECT_TRUE(runtime.world().SendMessage("events", c.handler, c.text));
  std::vector<std::string> raised;
  for (const auto& line : Testing::ParseTrace(runtime.world().trace().memory()))
    raised.push_back(line.event + " " + line.args);
  // Compares the complete list, so an extra event fails the row as much as a missing one.
  EXPECT_EQ(raised, c.expected) << c.handler << "(\"" << c.text << "\")";
}

// The word before the bar is case-sensitive: "accepted" raises nothing. The flag after it is
// trimmed and ignores case, so " tRuE " counts as true, while "yes" or no flag raises nothing.
// OnPrivacy and OnPromotion ignore a surplus part, as in "Failed|why", but OnShare needs the
// entire text to match, so "Succeed|more" raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, NativeMessages,
    ::testing::Values(MessageCase{"OnPrivacy", "Accepted", {"PrivacyAccepted []"}},
                      MessageCase{"OnPrivacy", "Accepted|extra", {"PrivacyAccepted []"}},
                      MessageCase{"OnPrivacy", "Rejected", {"PrivacyRejected []"}},
                      MessageCase{"OnPrivacy", "accepted", {}},
                      MessageCase{"OnPrivacy", "", {}},
                      MessageCase{"OnPromotion", "Showed|True", {"PromotionShowed [true]"}},
                      MessageCase{"OnPromotion", "Showed| tRuE ", {"PromotionShowed [true]"}},
                      MessageCase{"OnPromotion", "Showed|false", {"PromotionShowed [false]"}},
                      MessageCase{"OnPromotion", "Showed", {}},
                      MessageCase{"OnPromotion", "Showed|yes", {}},
                      MessageCase{"OnPromotion", "Hidden", {"PromotionHidden []"}},
                      MessageCase{"OnPromotion", "Failed|why", {"PromotionFailed []"}},
                      MessageCase{"OnPromotion", "Other", {}},
                      MessageCase{"OnShare", "Succeed", {"ShareSucceed []"}},
                      MessageCase{"OnShare", "Failed", {"ShareFailed []"}},
                      MessageCase{"OnShare", "Cancelled", {"ShareCancelled []"}},
                      MessageCase{"OnShare", "Succeed|more", {}}),
    Kestro::Testing::PrintedName());

TEST(NativeMessage, PromotionWithoutAFlagIsReportedToTheLog) {
  Runtime runtime;
  runtime.world().SendMessage("events", "OnPromotion", "Showed|maybe");
  // The log holds the message in full, so an unreadable flag can be traced back to what the
  // plug-in sent.
  EXPECT_TRUE(runtime.world().log().Contains("Showed|maybe"));
}

TEST(NativeMessage, PromptResponseGoesUnchangedToThePromptHandler) {
  Runtime runtime;
  std::string received;
  runtime.SetPromptResponseHandler([&received](const std::string& r) { received = r; });
  // The bars are not split here: the handler gets the text whole and has to parse it itself.
  runtime.world().SendMessage("events", "OnPromptResponse", "Accepted|42|x");
  EXPECT_EQ(received, "Accepted|42|x");
}

}  // namespace
}  // namespace Kestro
