/*
 * Checks pools and templates from the files on disk up to the nodes handed out. The fixture writes
 * one template for each of three node classes; two of the classes are poolable, one with an empty
 * pool and one with two sleeping elements. A pool keeps its handed-out elements at the front of
 * one list: creating extends that part, disposing swaps an element out of it, and each node's
 * stored index has to follow its place. Later tests look pools up by class, find templates by
 * folder and make copies that belong to no pool.
 */
#include "framework/resources/pools/Pool.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/pools/TemplatesManager.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "tests/framework/core/TestMachines.h"
#include "tests/framework/resources/pools/AssetFolder.h"
#include "tests/framework/scene/TestNodes.h"

namespace Kestro::Managers {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Testing::CountingNode;
using Testing::PooledNode;
using Testing::PrefilledNode;

class PoolTest : public ::testing::Test {
 protected:
  PoolTest() {
    assets.Write("Templates/Coins/coin.yaml", "name: Coin\ncomponents:\n  - Kestro.Tests.PooledNode: {value: 3}\n");
    assets.Write("Templates/Fx/spark.yaml", "name: Spark\ncomponents:\n  - Kestro.Tests.PrefilledNode: {}\n");
    assets.Write("Templates/Misc/lamp.yaml", "name: Lamp\ncomponents:\n  - Kestro.Tests.CountingNode: {value: 7}\n");
    // A file without the .yaml ending has to be passed over: the template list checked in the last
    // test holds just the three entries above.
    assets.Write("Templates/Misc/.keep", "");
    ResourcesContext::SetRoot(assets.root());
  }

  // Members are destroyed in reverse order, so the machines go before the runtime and the folder
  // on disk goes last. The constructor body runs once all four exist, so SetRoot is called with
  // the runtime in place.
  Testing::AssetFolder assets;
  Runtime runtime;
  Testing::TestGlobalMachine global;
  Testing::TestUIMachine ui;
  Pool& coins() { return PoolsManager::GetPool<PooledNode>(); }
};

TEST_F(PoolTest, AnEmptyPoolMakesOneObjectOnFirstCreateAndReusesIt) {
  EXPECT_EQ(coins().GetCapacity(), 0);
  PooledNode& first = PoolsManager::CreateElement<PooledNode>();
  EXPECT_EQ(coins().GetCapacity(), 1);
  EXPECT_EQ(first.value, 3);
  EXPECT_EQ(first.GetName(), "Coin");
  first.Dispose();
  // The disposed element sleeps in the pool, so this call wakes the same object instead of growing
  // the capacity past 1. The node's create hook has then run twice.
  PooledNode& second = PoolsManager::CreateElement<PooledNode>();
  EXPECT_EQ(coins().GetCapacity(), 1);
  EXPECT_EQ(&second, &first);
  EXPECT_EQ(second.creates, 2);
}

TEST_F(PoolTest, StartElementsSleepWithoutHooks) {
  Pool& sparks = PoolsManager::GetPool<PrefilledNode>();
  ASSERT_EQ(sparks.GetCapacity(), 2);
  EXPECT_EQ(sparks.GetCount(), 0);
  // GetIndex is the place of the last handed-out element, one less than GetCount, so -1 stands for
  // none.
  EXPECT_EQ(sparks.GetIndex(), -1);
  for (Entities::Node* n : sparks.GetElements()) {
    auto* spark = static_cast<PrefilledNode*>(n);
    EXPECT_FALSE(spark->object().activeSelf());
    EXPECT_EQ(spark->creates, 0);
    EXPECT_EQ(spark->disposes, 0);
  }
  runtime.RunFrames(2);  // asleep objects do not start
  auto& spark = static_cast<PrefilledNode&>(sparks.Element(0));
  EXPECT_FALSE(spark.object().activeSelf());
  EXPECT_EQ(spark.creates, 0);
}

TEST_F(PoolTest, CreateWakesSubscribesAndRunsPreCreateFirst) {
  std::vector<std::string> order;
  // The callback runs while the object is still asleep and before its create hook, which leaves
  // room to set the node up before the hook sees it.
  PooledNode& coin = PoolsManager::CreateElement<PooledNode>([&](PooledNode& n) {
    order.push_back(n.object().activeSelf() ? "active" : "asleep");
    order.push_back("creates " + std::to_string(n.creates));
  });
  EXPECT_THAT(order, ElementsAre("asleep", "creates 0"));
  EXPECT_TRUE(coin.object().activeSelf());
  EXPECT_TRUE(coin.IsPooled());
  EXPECT_EQ(coin.GetPool(), &coins());
  global.ChangeState<Testing::TestGlobalMachine::Menu>();
  EXPECT_EQ(coin.menuEnters, 1);
  coin.Dispose();
  // Menu has to be entered afresh to raise the event again, hence the detour through Game. A node
  // still subscribed would then count 2.
  global.ChangeState<Testing::TestGlobalMachine::Game>();
  global.ChangeState<Testing::TestGlobalMachine::Menu>();
  EXPECT_EQ(coin.menuEnters, 1);  // unsubscribed when it came back
}

TEST_F(PoolTest, DisposingTheFirstOfThreeMovesTheLastIntoItsPlace) {
  Entities::Node& a = coins().Create();
  Entities::Node& b = coins().Create();
  Entities::Node& c = coins().Create();
  // The list is a, b, c with all three handed out. Returning a swaps it with c, the last one,
  // which gives c, b, a, and the front part shrinks to two. b is not touched and keeps index 1.
  a.Dispose();
  EXPECT_EQ(&coins().Element(0), &c);
  EXPECT_EQ(c.GetPoolIndex(), 0);
  EXPECT_EQ(&coins().Element(2), &a);
  EXPECT_EQ(a.GetPoolIndex(), 2);
  EXPECT_EQ(b.GetPoolIndex(), 1);
  // The active elements come in the order they were created, b then c, although the element list
  // now holds c before b. Code must not use a position in one as an index into the other.
  EXPECT_THAT(coins().GetActiveElements(), ElementsAre(&b, &c));
  EXPECT_EQ(coins().GetCount(), 2);
  EXPECT_EQ(coins().GetIndex(), 1);
  // Without an argument Element gives the one at GetIndex(), which is b at index 1.
  EXPECT_EQ(&coins().Element(), &b);
}

TEST_F(PoolTest, EveryPoolIndexMatchesItsPositionThroughManyCycles) {
  std::vector<Entities::Node*> live;
  for (int round = 0; round < 40; ++round) {
    // Every three rounds make two creates and one dispose. Over 40 rounds that is 27 creates and
    // 13 disposes, which leaves 14 elements out at the end.
    if (round % 3 != 2) live.push_back(&coins().Create());
    else {
      // Two creates come before each dispose, so live is not empty here and the remainder stays in
      // bounds. It also varies the place: round 2 has two live and takes index 0, round 5 has
      // three and takes index 2, the last. Dispose does not change live, so the erase below works
      // out the same index.
      live[static_cast<std::size_t>(round) % live.size()]->Dispose();
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(round) % live.size()));
    }
    const auto& elements = coins().GetElements();
    for (std::size_t i = 0; i < elements.size(); ++i) ASSERT_EQ(elements[i]->GetPoolIndex(), static_cast<int>(i));
    for (int i = 0; i <= coins().GetIndex(); ++i) ASSERT_TRUE(coins().Element(i).IsCreated());
    ASSERT_EQ(coins().GetCount(), static_cast<int>(live.size()));
  }
}

TEST_F(PoolTest, ClearPutsEveryActiveElementToSleep) {
  auto& a = static_cast<PooledNode&>(coins().Create());
  auto& b = static_cast<PooledNode&>(coins().Create());
  // Clear has to take back both kinds of handed-out element, the two awake ones and this one that
  // still sleeps.
  auto& c = static_cast<PooledNode&>(coins().CreateWithoutEvents());
  coins().Clear();
  EXPECT_EQ(coins().GetCount(), 0);
  EXPECT_EQ(coins().GetIndex(), -1);
  EXPECT_TRUE(coins().GetActiveElements().empty());
  for (PooledNode* n : {&a, &b, &c}) EXPECT_FALSE(n->object().activeSelf());
  EXPECT_EQ(a.disposes, 1);
  EXPECT_EQ(b.disposes, 1);
  EXPECT_EQ(c.disposes, 0);  // it never woke
}

TEST_F(PoolTest, CreateWithoutEventsHandsOutASleepingUnsubscribedElement) {
  auto& coin = static_cast<PooledNode&>(PoolsManager::CreateElementWithoutEvents(Engine::TypeOf<PooledNode>()));
  EXPECT_FALSE(coin.object().activeSelf());
  EXPECT_FALSE(coin.IsCreated());
  EXPECT_TRUE(coin.IsPooled());
  EXPECT_EQ(coin.creates, 0);
  // Being handed out and being awake are separate states: the pool lists the element as active
  // although its object sleeps and IsCreated is false.
  EXPECT_THAT(coins().GetActiveElements(), ElementsAre(&coin));
  global.ChangeState<Testing::TestGlobalMachine::Menu>();
  EXPECT_EQ(coin.menuEnters, 0);
}

TEST_F(PoolTest, DisposeWithoutActionReturnsAnAwakeElementSilently) {
  auto& coin = PoolsManager::CreateElement<PooledNode>();
  // False leaves out the dispose hook; the object is still put to sleep and the pool still takes
  // it back.
  coin.Dispose(false);
  EXPECT_EQ(coin.disposes, 0);
  EXPECT_FALSE(coin.object().activeSelf());
  EXPECT_EQ(coins().GetCount(), 0);
  EXPECT_TRUE(coins().GetActiveElements().empty());
}

TEST_F(PoolTest, ASecondReturnOfASleepingElementLeavesThePoolAlone) {
  auto& a = PoolsManager::CreateElement<PooledNode>();
  auto& b = PoolsManager::CreateElement<PooledNode>();
  a.Dispose(false);
  // After the first return the list is b, a and one element is out. If the second call acted too,
  // the count would drop to 0 and b would be filed among the sleepers while awake.
  a.Dispose(false);
  EXPECT_EQ(coins().GetCount(), 1);
  EXPECT_EQ(&coins().Element(0), &b);
  EXPECT_TRUE(b.IsCreated());
}

TEST_F(PoolTest, AMissingPoolNamesItsClass) {
  // CountingNode has a template but no pool, so having a template is not enough. The try block is
  // there because the exact text matters, which EXPECT_THROW does not look at.
  try {
    PoolsManager::GetPool(Engine::TypeOf<CountingNode>());
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Pool of type <b>Kestro.Tests.CountingNode</b> is not found.");
  }
  EXPECT_THROW(PoolsManager::GetPool<CountingNode>(), std::out_of_range);
}

TEST_F(PoolTest, PoolsOfAClassIncludeItsSubclassesAndAreCached) {
  const std::vector<Pool*>& pools = PoolsManager::GetPools<PooledNode>();
  EXPECT_FALSE(PoolsManager::IsPoolsCollectionCached(Engine::TypeOf<CountingNode>()));
  // A PrefilledNode is also a PooledNode, so asking for the base class gives both pools and asking
  // for the derived class gives one.
  EXPECT_THAT(pools, ElementsAre(&coins(), &PoolsManager::GetPool<PrefilledNode>()));
  // The same address shows that the second call hands out the stored collection and does not build
  // a new one.
  EXPECT_EQ(&PoolsManager::GetPools<PooledNode>(), &pools);
  EXPECT_THAT(PoolsManager::GetPools<PrefilledNode>(), ElementsAre(&PoolsManager::GetPool<PrefilledNode>()));
  EXPECT_EQ(PoolsManager::GetPoolsElements<PooledNode>().size(), 2u);  // the two sleeping sparks
  PoolsManager::CreateElement<PooledNode>();
  PoolsManager::CreateElement<PrefilledNode>();
  EXPECT_EQ(PoolsManager::GetPoolsActiveElements<PooledNode>().size(), 2u);
  PoolsManager::ClearPools<PooledNode>();
  EXPECT_TRUE(PoolsManager::GetPoolsActiveElements<PooledNode>().empty());
}

TEST_F(PoolTest, TwoPoolableTemplatesOfOneClassFailTheBoot) {
  // A pool is looked up by its class alone, so a second PooledNode template makes Initialize throw
  // instead of choosing one of the two.
  assets.Write("Templates/Coins/coin2.yaml", "name: Coin2\ncomponents:\n  - Kestro.Tests.PooledNode: {}\n");
  EXPECT_THROW(PoolsManager::Initialize(), std::invalid_argument);
}

TEST_F(PoolTest, DisposeElementIsNotImplemented) { EXPECT_THROW(coins().DisposeElement(), std::logic_error); }

TEST_F(PoolTest, ElementOutsideTheListIsAnIndexError) {
  // This pool starts with no elements, so index 0 is already outside the list, and the form
  // without an argument fails because the last active index is -1.
  EXPECT_THROW(coins().Element(0), std::out_of_range);
  EXPECT_THROW(coins().Element(), std::out_of_range);
}

TEST_F(PoolTest, InstantiateNamesTheCopyAfterItsTemplateAndListsIt) {
  // The path is relative to Templates/ and has no ending. The copy belongs to no pool, yet it gets
  // its create hook and the state events just as a pooled node does.
  auto& lamp = TemplatesManager::Instantiate<CountingNode>("Misc/lamp");
  EXPECT_EQ(lamp.GetName(), "Lamp");
  EXPECT_EQ(lamp.value, 7);
  EXPECT_EQ(lamp.creates, 1);
  EXPECT_FALSE(lamp.IsPooled());
  EXPECT_THAT(TemplatesManager::GetInstances(), ElementsAre(&lamp));
  global.ChangeState<Testing::TestGlobalMachine::Menu>();
  EXPECT_EQ(lamp.menuEnters, 1);

  TemplatesManager::ClearTemplates<CountingNode>();
  EXPECT_TRUE(TemplatesManager::GetInstances().empty());
  EXPECT_EQ(lamp.disposes, 1);
  EXPECT_TRUE(lamp.object().IsDestroyed());
  int disposes = 0;
  // ClearTemplates has already run the dispose hook, but the object itself lasts until the frame
  // ends, so lamp can still be used here. Set this late, the probe would count a second hook call
  // and not the first.
  lamp.OnDisposeProbe = [&] { ++disposes; };
  runtime.RunFrames(1);  // the object goes at the end of the frame: no second dispose hook
  EXPECT_EQ(disposes, 0);
}

TEST_F(PoolTest, TemplatesAreFoundByClassAndFolder) {
  std::vector<std::string> paths;
  for (const TemplateRecord& r : TemplatesManager::GetTemplates()) paths.push_back(r.path);
  EXPECT_THAT(paths, ElementsAre("Templates/Coins/coin", "Templates/Fx/spark", "Templates/Misc/lamp"));
  // Two, because the PrefilledNode template counts as a PooledNode one. The lamp is in neither
  // this result nor the poolable list below.
  EXPECT_EQ(TemplatesManager::GetTemplates(Engine::TypeOf<PooledNode>()).size(), 2u);
  EXPECT_EQ(TemplatesManager::GetTemplates(Engine::TypeOf<CountingNode>(), {"Misc"}).size(), 1u);
  EXPECT_THAT(PoolsManager::GetPoolable().size(), 2u);
}

}  // namespace
}  // namespace Kestro::Managers
