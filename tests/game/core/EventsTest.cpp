/*
 * Tests the game's event list on its own, joined to the framework's list, and in lists whose names
 * clash. A registry takes the lists in order, creates their events and refuses a name it already
 * holds. With a runtime alive, the static accessors and Find reach the same event objects. The
 * last test raises events with different payloads and reads the trace back, using two small
 * classes declared here to show how a pointer is written with and without component registration.
 */
#include "game/core/Events.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/core/EventRegistry.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Runtime.h"
#include "tests/framework/core/TraceLines.h"

// A scene component standing in for a game class: declared first, complete only below, the way
// the event list sees the game's classes.
namespace Tests::Flow {
class Runner;
// Runner is still incomplete here, so the compiler does not yet know that it derives from
// Component. The text passed along is the name to fall back on.
Engine::Value ToTraceValue(const Runner* runner) { return Kestro::Application::WriteTraced(runner, "Runner"); }

class Runner : public Engine::Component {
  KESTRO_REFLECTED(Runner)
};
KESTRO_TYPE(Runner, "Tests.Flow.Runner", Engine::Component)
void Runner::Reflect(Engine::TypeBuilder<Runner>& /*t*/) {}

// Never registered: written by its class name.
class Forgotten {};
// With no component registration for this class, a pointer to it is traced as its name in angle
// brackets, "<Forgotten>", and a null pointer as null.
Engine::Value ToTraceValue(const Forgotten* forgotten) {
  return Kestro::Application::WriteTraced(forgotten, "Forgotten");
}
}  // namespace Tests::Flow

// Comes after the full definition of Runner, where its base class is known. With it, a traced
// Runner shows the name of the object that owns it.
KESTRO_TRACE_AS_COMPONENT(Tests::Flow::Runner)

namespace Kestro::Application {
namespace {

using ::testing::HasSubstr;

TEST(GameEvents, FollowTheFrameworkEventsInDeclarationOrder) {
  Runtime runtime;
  const auto& events = runtime.events().events();
  // The framework's 75 events take indices 0 to 74 and the game's 144 take 75 to 218. The
  // assertion also keeps the lookups below in range.
  ASSERT_EQ(events.size(), 75u + 144u);
  EXPECT_EQ(events[74]->GetName(), "VibrationStateChanged");
  const std::vector<std::pair<std::size_t, std::string>> expected = {
      {75, "CharacterCreated"},  {79, "CharacterJumped"},      {91, "CharacterCollidedObstacle"},
      {99, "PointerDown"},       {106, "CurrencyChanged"},     {111, "CoinsParticleNodeRequest"},
      {154, "PlayerVaulted"},    {170, "MenuState"},           {178, "StateChanged"},
      {179, "StoreItemSelected"}, {217, "StarFlightStarted"},  {218, "StarShaked"},
  };
  // The samples are spread over the list so that an insertion shows up: one event added before
  // PlayerVaulted would move it from 154 to 155.
  for (const auto& [index, name] : expected) EXPECT_EQ(events[index]->GetName(), name) << "at " << index;
}

TEST(GameEvents, EachExistsOnceUnderItsOwnNameAndTheAccessorsReachIt) {
  Runtime runtime;
  std::set<std::string> names;
  for (const IEvent* event : runtime.events().events()) names.insert(event->GetName());
  // A set drops duplicates, so reaching the full count proves that no two events share a name.
  EXPECT_EQ(names.size(), 75u + 144u);
  // Compares addresses: the accessor and the lookup by name must give one object, or a subscriber
  // on one would miss calls on the other.
  EXPECT_EQ(&Events::CharacterJumped(), Events::Find("CharacterJumped"));
  EXPECT_EQ(Events::PreloadState().name, "PreloadState");
  EXPECT_EQ(&Events::PostReset(), Kestro::Events::Find("PostReset"));  // the framework's, inherited
  EXPECT_EQ(Engine::TypeOf<Events>().fullName, "Kestro.Application.Events");
  EXPECT_TRUE(Engine::TypeOf<Events>().IsSubclassOf(Engine::TypeOf<Kestro::Events>()));
}

TEST(GameEvents, RaisingWithoutSubscribersDoesNothingAndSubscribersGetThePayload) {
  Runtime runtime;
  Events::PreloadState().Call();
  std::vector<int> changes;
  Events::CurrencyChanged() += Subscriber<std::int32_t>([&changes](std::int32_t d) { changes.push_back(d); });
  Events::CurrencyChanged().Call(150);
  Events::CurrencyChanged().Call(-40);
  // Both amounts arrive unchanged and in the order raised, the negative one included.
  EXPECT_EQ(changes, (std::vector<int>{150, -40}));

  int landed = 0;
  Events::CoinsParticleNodeRequest() +=
      Subscriber<Payload::Node*, Callback>([](Payload::Node*, const Callback& done) { done(); });
  // The callback travels as payload and it is the subscriber that runs it, so landed becomes 1
  // before Call returns. The null node is passed through untouched.
  Events::CoinsParticleNodeRequest().Call(nullptr, Callback([&landed] { ++landed; }));
  EXPECT_EQ(landed, 1);
}

// Registries built from exactly the given lists.
struct PointerDownList final : EventList {
  // Null until the registry processes Declare, which hands over this pointer together with the
  // event's name.
  Event<>* PointerDown = nullptr;
  const char* DeclaringClass() const override { return "Kestro.Early"; }
  void Declare(EventRegistry& r) override { r.Declare(DeclaringClass(), "PointerDown", PointerDown); }
};
// Its event repeats a name that the framework's list already declares.
struct ReadyList final : EventList {
  Event<>* ApplicationLoaded = nullptr;
  const char* DeclaringClass() const override { return "Kestro.Late"; }
  void Declare(EventRegistry& r) override { r.Declare(DeclaringClass(), "ApplicationLoaded", ApplicationLoaded); }
};

TEST(GameEvents, ANameDeclaredInTwoListsIsLoggedAgainstTheLaterListAndRefused) {
  struct Case {
    std::string label;
    // A function instead of ready-made lists: unique_ptr cannot be copied, and filling the vector
    // of cases from braces copies each case.
    std::vector<std::unique_ptr<EventList>> (*lists)();
    std::string logged;
  };
  // The list that comes second is blamed, whichever it is. The logged class is DeclaringClass with
  // ".Events" added, so "Kestro.Late" appears as "Kestro.Late.Events".
  const std::vector<Case> cases = {
      {"game list after one that has its name",
       [] {
         std::vector<std::unique_ptr<EventList>> l;
         l.push_back(std::make_unique<FrameworkEvents>());
         l.push_back(std::make_unique<PointerDownList>());
         l.push_back(std::make_unique<GameEvents>());
         return l;
       },
       "Event [PointerDown] already defined in project but class [Kestro.Application.Events.Events] contains it "
       "too"},
      {"a later list repeating a framework name",
       [] {
         std::vector<std::unique_ptr<EventList>> l;
         l.push_back(std::make_unique<FrameworkEvents>());
         l.push_back(std::make_unique<GameEvents>());
         l.push_back(std::make_unique<ReadyList>());
         return l;
       },
       "Event [ApplicationLoaded] already defined in project but class [Kestro.Late.Events] contains it too"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Lives outside the try block so that its log can still be read after the registry's
    // constructor has thrown.
    Engine::World world;
    try {
      EventRegistry registry(world, c.lists());
      ADD_FAILURE() << "expected an error";
    } catch (const Exceptions::Exception& e) {
      // The exception text is the same for both clashes. The event and the class are named only in
      // the log, which is why the log is checked too.
      EXPECT_STREQ(e.what(), "There are multiple events with same name in this project -_-");
    }
    EXPECT_TRUE(world.log().Contains(c.logged));
  }
}

TEST(GameEvents, TheGameListAloneHasAllItsEvents) {
  Engine::World world;
  std::vector<std::unique_ptr<EventList>> lists;
  lists.push_back(std::make_unique<GameEvents>());
  EventRegistry registry(world, std::move(lists));
  ASSERT_EQ(registry.size(), 144u);
  auto* game = registry.List<GameEvents>();
  // Stops the test here if the list is not found, since the lines below dereference it.
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->CharacterCreated->name, "CharacterCreated");
  EXPECT_EQ(game->StarShaked->name, "StarShaked");
  EXPECT_EQ(registry.events().front(), game->CharacterCreated);
}

TEST(GameEvents, PayloadsAreWrittenToTheTrace) {
  Runtime runtime;
  // Must come before the events are raised, because the test reads their lines back from this
  // memory.
  runtime.world().trace().OpenInMemory();
  Engine::Object& object = runtime.world().CreateObject("Bot Anna");
  Tests::Flow::Runner& runner = object.AddComponent<Tests::Flow::Runner>();
  Tests::Flow::Forgotten forgotten;
  Event<Tests::Flow::Runner*> runnerEvent("RunnerSpotted");
  // This event is built by hand, outside any registry, so it has to be told which world's trace to
  // write to.
  runnerEvent.SetTraceWorld(&runtime.world());
  Event<Tests::Flow::Forgotten*, Tests::Flow::Runner*> forgottenEvent("ForgottenSpotted");
  forgottenEvent.SetTraceWorld(&runtime.world());

  Events::CurrencyChanged().Call(-25);
  Events::GameSpeedChanged().Call(0.5f);
  Events::PlayerVaulted().Call(true);
  Events::CharacterJumped().Call(nullptr);
  Events::SawShown().Call(nullptr, 0.25f);
  // A callback is traced as null even when one is given, so the expected arguments are
  // [null,null].
  Events::CoinsParticleNodeRequest().Call(nullptr, Callback([] {}));
  runnerEvent.Call(&runner);
  forgottenEvent.Call(&forgotten, nullptr);

  const auto lines = Testing::ParseTrace(runtime.world().trace().memory());
  // Eight calls must give exactly eight lines, so creating the object and adding the component
  // leave none. The lines are then matched by position, and the calls above must keep the order of
  // the expected table.
  ASSERT_EQ(lines.size(), 8u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"CurrencyChanged", "[-25]"},          {"GameSpeedChanged", "[0.5]"},
      {"PlayerVaulted", "[true]"},            {"CharacterJumped", "[null]"},
      {"SawShown", "[null,0.25]"},            {"CoinsParticleNodeRequest", "[null,null]"},
      {"RunnerSpotted", "[\"Bot Anna\"]"},    {"ForgottenSpotted", "[\"<Forgotten>\",null]"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i].event, expected[i].first);
    EXPECT_EQ(lines[i].args, expected[i].second) << expected[i].first;
  }
}

}  // namespace
}  // namespace Kestro::Application
