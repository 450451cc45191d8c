/*
 * Controls the lifetime of one run and the process-wide pointer to the current one. The
 * constructor builds the world and the state holders, makes itself current, then creates the
 * events and, if needed, the start-up object. Teardown serves both the destructor and a failed
 * construction. Class initialisers run on demand, at most once per key and runtime.
 */
#include "framework/core/Runtime.h"

#include <atomic>

#include "engine/core/World.h"
#include "framework/core/BootTable.h"
#include "framework/core/Director.h"
#include "framework/core/EventRegistry.h"
#include "framework/core/Events.h"
#include "framework/core/Exceptions.h"
#include "framework/core/KeyValueStore.h"
#include "framework/core/StateSubscription.h"

namespace Kestro {

namespace {
Runtime* currentRuntime = nullptr;  // the one accessor; set by the newest live runtime
}  // namespace

Runtime& Runtime::Current() {
  if (!currentRuntime) throw Exceptions::Exception("There is no running runtime.");
  return *currentRuntime;
}

Runtime* Runtime::TryCurrent() { return currentRuntime; }

Runtime::Runtime(RuntimeOptions options) : previous_(currentRuntime), sceneBuildIndex_(options.sceneBuildIndex) {
  world_ = std::make_unique<Engine::World>(options.seed);
  director_ = std::make_unique<DirectorState>();
  bindings_ = std::make_unique<StateBindingCache>();
  keyValueStore_ = std::make_unique<MemoryKeyValueStore>();
  // Set before the steps below so that code they run can find this runtime through Current().
  currentRuntime = this;
  try {
    events_ = std::make_unique<EventRegistry>(*world_);
    // Start-up objects, when the application starts from its first scene.
    if (Director::IsDefaultInitialisationNeeded()) Events::CreateSceneObject(*world_);
  } catch (...) {
    // A constructor that throws never reaches its destructor, so the previous runtime has to be
    // made current again here.
    Teardown();
    throw;
  }
}

Runtime::~Runtime() { Teardown(); }

void Runtime::Teardown() {
  // Scene objects first (their OnDestroy may unsubscribe), then manager state newest first, then
  // the events everything was subscribed to.
  world_.reset();
  while (!slots_.empty()) slots_.pop_back();
  slotById_.clear();
  events_.reset();
  if (currentRuntime == this) currentRuntime = previous_;
}

void Runtime::SetKeyValueStore(std::unique_ptr<IKeyValueStore> store) {
  // A null store is ignored and the present one stays. A replacement destroys the old store
  // without copying its values.
  if (store) keyValueStore_ = std::move(store);
}

bool Runtime::EnsureClassInitialised(std::string_view key) {
  if (IsClassInitialised(key)) return false;
  // Marked before the initialiser runs, so a nested call with the same key returns false instead
  // of recursing.
  director_->initialisedClasses.emplace(key);
  if (const ClassInitialisers::Entry* entry = director_->FindInitialiser(key); entry && entry->initialiser)
    entry->initialiser();
  return true;
}

bool Runtime::IsClassInitialised(std::string_view key) const {
  return director_->initialisedClasses.find(key) != director_->initialisedClasses.end();
}

std::size_t Runtime::NextSlotTypeId() {
  // Numbers are shared by all runtimes. If a fresh runtime first uses the type numbered 5, its
  // table grows to 6 entries, with 0 to 4 null.
  static std::atomic<std::size_t> next{0};
  return next++;
}

void Runtime::RunFrames(int count) {
  for (int i = 0; i < count; ++i) world_->Frame();
}

}  // namespace Kestro
