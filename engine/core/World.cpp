/*
 * Runs the object lifecycle and the frame loop over flat lists whose slots hold still while a
 * frame runs. A new component gets an id and a birth frame, wakes at once or when the construction
 * scope closes, is started in a later frame and then gets updates while it is live. Deferred
 * destruction sets a flag and queues an id, and the teardown follows at the end of the frame.
 * Teardown only nulls list slots, because callbacks may run in the middle of an index loop, and
 * Compact closes the gaps afterwards.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {
World* currentWorld = nullptr;  // the runtime accessor; set by the newest live world
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World* World::Current() { return currentWorld; }

World::World(std::uint32_t seed) : random_(seed), previousCurrent_(currentWorld) {
  layerNames_[0] = "Default";
  currentWorld = this;
}

World::~World() {
  // Objects first (their OnDestroy may still talk to subsystems), then subsystems, newest first.
  tearingDown_ = true;
  // Only roots are torn down here, as DestroyNow takes the children along. The size is read again
  // on each pass, so objects that an OnDestroy creates are reached too.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    Object* o = objects_[i].get();
    if (o && !o->parent()) DestroyNow(*o);
  }
  objects_.clear();
  while (!subsystems_.empty()) subsystems_.pop_back();
  if (currentWorld == this) currentWorld = previousCurrent_;
}

// ---- objects ----------------------------------------------------------------------------------

Object& World::CreateObject(std::string name, Transform* parent) {
  return CreateObject(std::make_unique<Transform>(), std::move(name), parent);
}

Object& World::CreateObject(std::unique_ptr<Transform> transform, std::string name, Transform* parent) {
  // Objects and components draw ids from the same counter, which starts at 1 and is never wound
  // back, so an id kept after destruction cannot match something newer.
  auto owned = std::unique_ptr<Object>(new Object(*this, std::move(name), ++nextInstanceId_));
  Object& object = *owned;
  object.orderIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  objectIndex_[object.instanceId_] = &object;

  Transform* t = transform.get();
  object.transform_ = t;
  object.AttachComponent(std::move(transform));
  if (parent) {
    t->parent_ = parent;
    parent->children_.push_back(t);
    object.activeInHierarchy_ = parent->object().activeInHierarchy();
  }
  return object;
}

// Registers a component and decides when it wakes: at once in an active object, at the close of an
// open construction scope, or, in an inactive object, when RefreshTree finds it active.
void World::OnComponentAttached(Component& c) {
  c.instanceId_ = ++nextInstanceId_;
  // RunStarts compares this stamp with the current frame number to hold back components born
  // during the running frame.
  c.bornStamp_ = framesBegun_;
  componentIndex_[c.instanceId_] = &c;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    c.isBehaviour_ = true;
    c.behaviourIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    // Counts behaviours whose Start has not run, which lets RunStarts return early. Start and both
    // teardown paths must keep it balanced.
    ++unstarted_;
  }
  if (constructionDepth_ > 0) {
    c.awaitingConstruction_ = true;
    pendingAwake_.push_back(&c);
  } else if (c.object().activeInHierarchy()) {
    AwakeAndEnable(c);
  }
}

void World::AwakeAndEnable(Component& c) {
  if (!c.awakened_) {
    c.awakened_ = true;
    c.Awake();
  }
  // Awake may have destroyed the component or deactivated its object, so both are checked again
  // before enabling.
  if (c.destroyed_ || !c.object().activeInHierarchy()) return;
  SetLive(c, c.IsEnabled());
}

void World::EndConstruction() {
  if (constructionDepth_ == 0) throw std::logic_error("EndConstruction without BeginConstruction");
  // Scopes nest, and only the outermost close wakes anything.
  if (--constructionDepth_ > 0) return;
  std::vector<Component*> pending;
  // The list is taken out first, since an Awake below may open its own scope and fill
  // pendingAwake_ again while this loop runs.
  pending.swap(pendingAwake_);
  for (Component* c : pending) {
    c->awaitingConstruction_ = false;
    if (!c->destroyed_ && c->object().activeInHierarchy()) AwakeAndEnable(*c);
  }
}

void World::NoticeTransformChange(Transform& changed) {
  // Only down the branches that hold a watch.
  if (changed.watchers_ > 0)
    for (auto& s : subsystems_) s->OnWatchedTransformChanged(changed);
  for (Transform* child : changed.children_)
    if (child->watchedBelow_ > 0) NoticeTransformChange(*child);
}

void World::NoticeLayerChange(Object& object) {
  for (auto& s : subsystems_) s->OnLayerChanged(object);
}

// Acts on real transitions only, so OnEnable and OnDisable alternate. The flag changes before the
// callback, which turns a nested call with the same value into a no-op. Subsystems hear of it
// after the component.
void World::SetLive(Component& c, bool live) {
  if (c.live_ == live) return;
  c.live_ = live;
  if (live) c.OnEnable();
  else c.OnDisable();
  for (auto& s : subsystems_) s->OnComponentLiveChanged(c, live);
}

// Recomputes activity from this object downwards. The parent's flag must be up to date first,
// because a child combines it with its own: activeSelf_ true under an inactive parent still gives
// false.
void World::RefreshTree(Object& object) {
  Object* parent = object.parent();
  object.activeInHierarchy_ = object.activeSelf_ && (!parent || parent->activeInHierarchy_);
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    // A component still waiting for its construction scope is left to EndConstruction, so it does
    // not wake before its fields are set.
    if (c.destroyed_ || c.awaitingConstruction_) continue;
    if (object.activeInHierarchy_) AwakeAndEnable(c);
    else SetLive(c, false);
  }
  const auto& children = object.transform_->children_;
  for (std::size_t i = 0; i < children.size(); ++i) RefreshTree(children[i]->object());
}

void World::Destroy(Object& object) {
  // A child marked through its parent also returns here, as the parent's queued id already covers
  // it.
  if (object.destroyed_) return;
  MarkDestroyed(object);
  pendingDestroy_.push_back(object.instanceId_);
}

// Flags the whole subtree at once, which hides it from Find and from the update loops although its
// memory stays until teardown.
void World::MarkDestroyed(Object& object) {
  object.destroyed_ = true;
  for (Transform* child : object.transform_->children_) MarkDestroyed(child->object());
}

void World::Destroy(Component& component) {
  if (&component == component.object().transform_)
    throw std::invalid_argument("A transform cannot be destroyed apart from its object");
  if (component.destroyed_) return;
  component.destroyed_ = true;
  // An id is queued, not a pointer: if the owning object is freed first, the lookup in
  // FlushDestroyed finds nothing and the entry is skipped.
  pendingComponentDestroy_.push_back(component.instanceId_);
}

void World::DestroyImmediate(Object& object) {
  MarkDestroyed(object);
  DestroyNow(object);
  // Inside a frame the slots must not shift under a running index loop, so Frame does the
  // compaction itself at its end.
  if (!inFrame_) Compact();
}

// Tears down a subtree in phases: disable everything, stop routines and call OnDestroy, tell the
// subsystems, unlink from the parent, then free. While OnDestroy handlers run, no object of the
// subtree has been freed by this call yet.
void World::DestroyNow(Object& root) {
  // Collect the subtree first: callbacks must not change what we tear down.
  std::vector<Object*> tree;
  tree.push_back(&root);
  for (std::size_t i = 0; i < tree.size(); ++i)
    for (Transform* child : tree[i]->transform_->children_) tree.push_back(&child->object());

  for (Object* o : tree)
    for (auto& c : o->components_) SetLive(*c, false);
  for (Object* o : tree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      StopRoutines(&c);
      if (c.awakened_) {
        // Cleared before the call so OnDestroy cannot run twice. A component that never woke gets
        // no OnDestroy.
        c.awakened_ = false;
        c.OnDestroy();
      }
    }
  for (Object* o : tree) {
    for (auto& s : subsystems_) s->OnObjectDestroyed(*o);
  }
  if (Transform* p = root.transform_->parent_) {
    auto& siblings = p->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), root.transform_));
    // The parent's count of watches below it must lose whatever this branch still contributes.
    p->AddWatchedBelow(-static_cast<std::int64_t>(root.transform_->watchedBelow_));  // none, once unwatched
    root.transform_->parent_ = nullptr;
  }
  // Delete children before parents so no transform points at a freed one.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    Object* o = *it;
    for (auto& c : o->components_) {
      componentIndex_.erase(c->instanceId_);
      // Destroyed inside a construction scope: the scope must not wake a freed component.
      if (c->awaitingConstruction_) std::erase(pendingAwake_, c.get());
      if (c->isBehaviour_) {
        if (!c->started_) --unstarted_;
        // The slot is nulled, not erased, so the indices stored in other behaviours stay right
        // until Compact.
        behaviours_[c->behaviourIndex_] = nullptr;
      }
    }
    objectIndex_.erase(o->instanceId_);
    objects_[o->orderIndex_].reset();
  }
  listsDirty_ = true;
}

// The same sequence as DestroyNow for a single component. The erase near the end frees it, so c
// must not be used after that.
void World::DestroyComponentNow(Component& c) {
  SetLive(c, false);
  StopRoutines(&c);
  if (c.awakened_) {
    c.awakened_ = false;
    c.OnDestroy();
  }
  for (auto& s : subsystems_) s->OnComponentDestroyed(c);
  componentIndex_.erase(c.instanceId_);
  if (c.awaitingConstruction_) std::erase(pendingAwake_, &c);
  if (c.isBehaviour_) {
    if (!c.started_) --unstarted_;
    behaviours_[c.behaviourIndex_] = nullptr;
  }
  auto& list = c.object().components_;
  list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }));
  listsDirty_ = true;
}

void World::FlushDestroyed() {
  // Indexed on purpose: an OnDestroy may queue more components and make the vector reallocate.
  for (std::size_t i = 0; i < pendingComponentDestroy_.size(); ++i)
    if (Component* c = FindComponentById(pendingComponentDestroy_[i])) DestroyComponentNow(*c);
  pendingComponentDestroy_.clear();
  // OnDestroy handlers may destroy more objects; they go in this same pass.
  for (std::size_t i = 0; i < pendingDestroy_.size(); ++i)
    if (Object* o = FindObjectById(pendingDestroy_[i])) DestroyNow(*o);
  pendingDestroy_.clear();
}

// Closes the gaps in creation order and rewrites the stored indices. With slots A, null, C, C
// moves to slot 1, its index becomes 1 and the list shrinks to two.
void World::Compact() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  std::size_t n = 0;
  for (auto& o : objects_)
    if (o) {
      o->orderIndex_ = n;
      objects_[n++] = std::move(o);
    }
  objects_.resize(n);
  n = 0;
  for (Behaviour* b : behaviours_)
    if (b) {
      b->behaviourIndex_ = n;
      behaviours_[n++] = b;
    }
  behaviours_.resize(n);
}

// For "root/child" the part before the first slash must name an active root, and the rest goes to
// its transform. If that root has no such child, the search goes on with the next root of the same
// name.
Object* World::Find(std::string_view nameOrPath) const {
  const auto slash = nameOrPath.find('/');
  const std::string_view first = nameOrPath.substr(0, slash);
  for (const auto& o : objects_) {
    if (!o || o->destroyed_ || o->name_ != first) continue;
    if (slash == std::string_view::npos) {
      if (o->activeInHierarchy_) return o.get();
      continue;
    }
    if (o->parent() || !o->activeInHierarchy_) continue;
    if (Transform* t = o->transform_->Find(nameOrPath.substr(slash + 1))) return &t->object();
  }
  return nullptr;
}

Object* World::FindObjectById(std::uint64_t id) const {
  auto it = objectIndex_.find(id);
  return it == objectIndex_.end() ? nullptr : it->second;
}

Component* World::FindComponentById(std::uint64_t id) const {
  auto it = componentIndex_.find(id);
  return it == componentIndex_.end() ? nullptr : it->second;
}

std::vector<Object*> World::RootObjects() const {
  std::vector<Object*> out;
  for (const auto& o : objects_)
    if (o && !o->destroyed_ && !o->parent()) out.push_back(o.get());
  return out;
}

// ---- the frame -------------------------------------------------------------------------------

void World::ForEachLiveBehaviour(void (*fn)(Behaviour&, void*), void* context) {
  // Index loop over the size at entry: behaviours added now wait for the next frame.
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    // Behaviours not yet started are skipped. Fixed steps run before RunStarts in a frame, so the
    // first FixedUpdate comes no earlier than the frame after Start.
    if (!b || !b->live_ || !b->started_ || b->destroyed_ || b->object().destroyed_) continue;
    fn(*b, context);
  }
}

void World::RunFixedSteps() {
  const float step = time_.fixedDeltaTime;
  if (step <= 0.0f) return;
  int steps = 0;
  // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
  while (fixedAccumulator_ + 1e-6f >= step && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedTimeStep = true;
    ForEachLiveBehaviour([](Behaviour& b, void*) { b.FixedUpdate(); }, nullptr);
    for (auto& s : subsystems_) s->FixedStep(*this);
    time_.inFixedTimeStep = false;
    ++steps;
  }
  // After a long stall the backlog is cut to one step at most, so the simulation falls behind
  // instead of burdening later frames. With 0.30 accumulated and a step of 0.02, eight steps use
  // 0.16 and the remaining 0.14 becomes 0.02.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);
}

void World::RunStarts() {
  if (unstarted_ <= 0) return;
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    // A behaviour made before the first frame has stamp 0 and starts in frame 1. One made during
    // frame 1 has stamp 1 and waits for frame 2.
    if (!b || b->started_ || !b->live_ || b->destroyed_ || b->object().destroyed_ ||
        b->bornStamp_ >= framesBegun_)
      continue;
    // Set before the call, so Start runs once even if it leads back here.
    b->started_ = true;
    --unstarted_;
    b->Start();
  }
}

void World::RunRoutines() {
  // Routines added during this loop lie beyond n. Their first step already ran in StartRoutine, so
  // the next one is due next frame.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Id 0 marks a stopped entry, as real ids begin at 1.
    if (routines_[i].id == 0) continue;
    Component* owner = routines_[i].owner;
    if (owner && (owner->destroyed_ || owner->object().destroyed_ || !owner->object().activeInHierarchy())) {
      routines_[i].id = 0;
      continue;
    }
    const RoutineId id = routines_[i].id;
    // Moved out while it runs: the step may start routines and grow the list.
    std::function<bool()> step = std::move(routines_[i].step);
    const bool more = step();
    if (routines_[i].id != id) continue;  // stopped from inside
    if (more) routines_[i].step = std::move(step);
    else routines_[i].id = 0;
  }
  // Entries are removed only after the loop, which keeps the indices valid while steps run.
  std::erase_if(routines_, [](const Routine& r) { return r.id == 0; });
}

void World::Frame(float realDeltaTime) {
  inFrame_ = true;
  // Counted before any callback, so everything created in this frame carries the current number as
  // its birth stamp.
  ++framesBegun_;

  // 1. time
  time_.unscaledDeltaTime = std::clamp(realDeltaTime, 0.0f, Time::maximumDeltaTime);
  // A time scale of 0 freezes scaled time and adds nothing to the fixed accumulator, while
  // unscaled time keeps running.
  time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += time_.unscaledDeltaTime;
  fixedAccumulator_ += time_.deltaTime;

  // 2. physics
  RunFixedSteps();

  // 3. input
  input_.ApplyQueued();
  // Application events reach the behaviours before the subsystems see the input and before this
  // frame's Start calls.
  for (const auto& e : input_.frameEvents()) {
    if (e.type == InputEvent::Type::Focus) ApplicationFocus(e.flag);
    else if (e.type == InputEvent::Type::Pause) ApplicationPause(e.flag);
    else if (e.type == InputEvent::Type::Quit) ApplicationQuit();
  }
  for (auto& s : subsystems_) s->InputStep(*this);

  // 4.-8.
  RunStarts();
  ForEachLiveBehaviour([](Behaviour& b, void*) { b.Update(); }, nullptr);
  RunRoutines();
  for (auto& s : subsystems_) s->TweenStep(*this);
  ForEachLiveBehaviour([](Behaviour& b, void*) { b.LateUpdate(); }, nullptr);

  // 9.
  for (auto& s : subsystems_) s->RenderStep(*this);
  // Freed after rendering and before EndOfFrame, so subsystems still find destroyed objects in
  // RenderStep but no longer in their last callback.
  FlushDestroyed();
  Compact();
  for (auto& s : subsystems_) s->EndOfFrame(*this);

  ++time_.frameCount;
  inFrame_ = false;
}

// ---- routines ---------------------------------------------------------------------------------

RoutineId World::StartRoutine(Component* owner, std::function<bool()> step) {
  const RoutineId id = ++nextRoutineId_;
  // A routine that finishes in its first step is never stored. The caller still gets an id, for
  // which IsRoutineRunning returns false.
  if (!step()) return id;
  routines_.push_back(Routine{id, owner, std::move(step)});
  return id;
}

// Only marks the entry, because a step may stop its own or another routine while RunRoutines walks
// the list.
void World::StopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id) r.id = 0;
}

void World::StopRoutines(Component* owner) {
  for (auto& r : routines_)
    if (r.owner == owner) r.id = 0;
}

bool World::IsRoutineRunning(RoutineId id) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const Routine& r) { return r.id == id; });
}

// ---- messages and application callbacks -----------------------------------------------------------

bool World::SendMessage(std::string_view objectName, std::string_view method, const std::string& text) {
  // Find passes over inactive and destroyed objects, so a message to one of those ends in the
  // warning.
  Object* target = Find(objectName);
  bool received = false;
  if (target) {
    const Value argument(text);
    for (std::size_t i = 0; i < target->components_.size(); ++i) {
      Component* c = target->components_[i].get();
      if (c->destroyed_) continue;
      if (const MethodInfo* m = c->GetType().FindMethod(method)) {
        m->invoke(c, std::span<const Value>(&argument, 1));
        received = true;
      }
    }
  }
  if (!received)
    log_.Warning(fmt::format("SendMessage {} has no receiver on object \"{}\"", method, objectName));
  return received;
}

void World::ApplicationFocus(bool hasFocus) {
  // The callback is a plain function pointer and cannot capture, so the value travels as a pointer
  // to the parameter, which outlives the loop.
  ForEachLiveBehaviour([](Behaviour& b, void* f) { b.OnApplicationFocus(*static_cast<bool*>(f)); }, &hasFocus);
}

void World::ApplicationPause(bool paused) {
  ForEachLiveBehaviour([](Behaviour& b, void* p) { b.OnApplicationPause(*static_cast<bool*>(p)); }, &paused);
}

void World::ApplicationQuit() {
  ForEachLiveBehaviour([](Behaviour& b, void*) { b.OnApplicationQuit(); }, nullptr);
  // Only sets a flag. The current frame still runs to its end.
  quitRequested_ = true;
}

// ---- layers ------------------------------------------------------------------------------------

void World::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer > 31) throw std::out_of_range("A layer must lie between 0 and 31");
  layerNames_[static_cast<std::size_t>(layer)] = std::move(name);
}

const std::string& World::LayerToName(int layer) const {
  if (layer < 0 || layer > 31) throw std::out_of_range("A layer must lie between 0 and 31");
  return layerNames_[static_cast<std::size_t>(layer)];
}

int World::NameToLayer(std::string_view name) const {
  for (int i = 0; i < 32; ++i)
    if (!name.empty() && layerNames_[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

// Unknown names add no bit. Names on layers 0 and 5 give 1 | 32 = 33.
int World::GetMask(std::initializer_list<std::string_view> names) const {
  int mask = 0;
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
  return mask;
}

}  // namespace Engine
