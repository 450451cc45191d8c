#include "framework/scene/Node.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "framework/core/StateSubscription.h"
#include "framework/resources/pools/Pool.h"

namespace Kestro::Entities {

KESTRO_TYPE(Node, "Kestro.Entities.Node", Tweener)
void Node::Reflect(Engine::TypeBuilder<Node>& t) { t.field("disableOnStart", &Node::disableOnStart); }

namespace {
// The audio node base registers under this name when the audio nodes are built.
constexpr const char* audioNodeTypeName = "Kestro.Audio.Entities.Node";

struct NodeCollector {
  const Engine::TypeInfo* type = nullptr;
  const Node* except = nullptr;
  std::vector<Node*> found;
};
void CollectNode(Engine::Component* c, void* context) {
  auto& collector = *static_cast<NodeCollector*>(context);
  if (c == collector.except) return;
  if (collector.type && !c->GetType().IsA(*collector.type)) return;
  if (auto* n = dynamic_cast<Node*>(c)) collector.found.push_back(n);
}
// The first awake node of the type below `except`'s object (or how many there are), found without
// building a list.
struct LiveNodeSearch {
  const Engine::TypeInfo* type = nullptr;
  const Node* except = nullptr;
  Node* first = nullptr;
  int count = 0;
};
void VisitLiveNode(Engine::Component* c, void* context) {
  auto& search = *static_cast<LiveNodeSearch*>(context);
  if (c == search.except || !c->GetType().IsA(*search.type)) return;
  auto* n = dynamic_cast<Node*>(c);
  if (!n || !n->IsCreated()) return;
  if (!search.first) search.first = n;
  ++search.count;
}
std::vector<Node*> NodesBelow(const Node& self, const Engine::TypeInfo* type) {
  NodeCollector collector{type, &self, {}};
  self.object().ForEachComponentBelow(true, &CollectNode, &collector);
  return collector.found;
}
}  // namespace

// ---- lifecycle ---------------------------------------------------------------------------------

void Node::Start() {
  if (!isCreated && disableOnStart) Dispose(false);
  else Create(true);
}

void Node::OnEnable() { isPaused = false; }
// Destroying an awake node disposes it; a sleeping one already ran its dispose hook (or never
// woke), so destruction after Dispose() does not run the hook a second time.
void Node::OnDestroy() {
  if (!isCreated) return;
  isCreated = false;
  OnDispose();
}

void Node::Destroy(bool action) { Dispose(action); }
void Node::Destroy() { Dispose(true); }
void Node::Activate() { object().SetActive(true); }
void Node::Deactivate() { object().SetActive(false); }

Node& Node::Create(bool action) {
  if (isCreated) return *this;
  isCreated = true;
  Activate();
  if (action) {
    ResetVelocity();
    OnCreate();
  }
  return *this;
}

void Node::Dispose(bool action) {
  if (!isCreated && action) return;
  isCreated = false;
  RemoveAudioNodes();
  Deactivate();
  // On the world's way out the pool's other elements may be gone already; nothing is reused then.
  if (isPooled && pool && !world().tearingDown()) pool->Dispose(GetPoolIndex());
  if (action) OnDispose();
}

void Node::Dispose() { Dispose(true); }

void Node::RemoveAudioNodes() {
  const Engine::TypeInfo* audioNode = Engine::TypeRegistry::Global().Find(audioNodeTypeName);
  if (!audioNode) return;
  // Every pooled node's disposal passes here, so no list is built: the awake sound nodes are
  // counted, then disposed one at a time, each found afresh (a disposal may move the others).
  LiveNodeSearch counting{audioNode, this};
  object().ForEachComponentBelow(true, &VisitLiveNode, &counting);
  for (int i = 0; i < counting.count; ++i) {
    LiveNodeSearch next{audioNode, this};
    object().ForEachComponentBelow(true, &VisitLiveNode, &next);
    if (!next.first) return;
    next.first->Dispose(true);
  }
}

void Node::Subscribe() {
  if (const StateMethodTable* table = GetStateMethods()) {
    SubscribeToGlobalStateAttribute::Subscribe(table, this);
    SubscribeToUIStateAttribute::Subscribe(table, this);
  }
}

void Node::Unsubscribe() {
  if (const StateMethodTable* table = GetStateMethods()) {
    SubscribeToGlobalStateAttribute::Unsubscribe(table, this);
    SubscribeToUIStateAttribute::Unsubscribe(table, this);
  }
}

void Node::SubscribeChildren() {
  for (Node* n : NodesBelow(*this, nullptr)) n->Subscribe();
}
void Node::UnsubscribeChildren() {
  for (Node* n : NodesBelow(*this, nullptr)) n->Unsubscribe();
}

void Node::Pause() {
  if (isPaused) return;
  isPaused = true;
  PauseTweens();
  for (Node* n : object().GetComponentsInChildren<Node>()) n->Pause();
}

void Node::Resume() {
  if (!isPaused) return;
  isPaused = false;
  ResumeTweens();
  for (Node* n : object().GetComponentsInChildren<Node>()) n->Resume();
}

}  // namespace Kestro::Entities
