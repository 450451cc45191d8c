/*
 * Registers the reflected test nodes and builds the state method table that CountingNode returns
 * from both its static and its virtual accessor. PooledNode adds the poolable tag, while
 * PrefilledNode has nothing of its own to reflect.
 */
#include "tests/framework/scene/TestNodes.h"

#include "framework/resources/pools/IPoolable.h"

namespace Kestro::Testing {

KESTRO_TYPE(CountingNode, "Kestro.Tests.CountingNode", Entities::Node)
void CountingNode::Reflect(Engine::TypeBuilder<CountingNode>& t) { t.field("value", &CountingNode::value); }

const StateMethodTable& CountingNode::StateMethods() {
  // Built on the first call and kept for good, because GetStateMethods hands out its address.
  static const StateMethodTable table =
      StateMethodTable("CountingNode").SubscribeToGlobalState("GlobalStateMenuEnter", &CountingNode::GlobalStateMenuEnter);
  return table;
}

KESTRO_TYPE(PooledNode, "Kestro.Tests.PooledNode", CountingNode)
void PooledNode::Reflect(Engine::TypeBuilder<PooledNode>& t) { t.tag(Managers::IPoolable::tag); }

KESTRO_TYPE(PrefilledNode, "Kestro.Tests.PrefilledNode", PooledNode)
void PrefilledNode::Reflect(Engine::TypeBuilder<PrefilledNode>&) {}

KESTRO_TYPE(TestPresentation, "Kestro.Tests.TestPresentation", Entities::Node)
void TestPresentation::Reflect(Engine::TypeBuilder<TestPresentation>& t) {
  t.field("orderInParent", &TestPresentation::orderInParent);
}

}  // namespace Kestro::Testing
