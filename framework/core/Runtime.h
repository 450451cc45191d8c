#pragma once
// One object per run: it owns the engine World, the event registry and the state of every
// framework class and manager. The static-looking entry points of the framework (Events::PostReset(),
// Director::Initialize(...), BaseGlobalStateMachine::GetInstance()) are thin accessors onto
// Runtime::Current(), the newest runtime that still exists.
//
// Later managers keep their state either as a member added here or, without touching this file,
// in a typed slot: `auto& s = Runtime::Current().Slot<CounterManagerState>();` makes the slot on
// first use (default-constructed) and keeps it until the runtime goes. Slots are destroyed newest
// first, after the World's objects and before the event registry, so their destructors may still
// unsubscribe from events but must not touch scene objects.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Fwd.h"
#include "framework/core/Fwd.h"

namespace Kestro {

struct DirectorState;
class StateBindingCache;

struct RuntimeOptions {
  std::uint32_t seed = 0;
  // Build index of the scene the application starts in; 0 or less is its first scene, where the
  // start-up objects (the "events" object) are made.
  int sceneBuildIndex = 0;
};

// The two application-wide machines, set by their constructors.
struct StateMachineInstances {
  BaseGlobalStateMachine* global = nullptr;
  StateMachine<UIState>* ui = nullptr;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The running runtime; an error when there is none.
  static Runtime& Current();
  static Runtime* TryCurrent();

  Engine::World& world() { return *world_; }
  EventRegistry& events() { return *events_; }
  DirectorState& director() { return *director_; }
  StateMachineInstances& machines() { return machines_; }
  StateBindingCache& bindings() { return *bindings_; }
  int sceneBuildIndex() const { return sceneBuildIndex_; }

  IKeyValueStore& keyValueStore() { return *keyValueStore_; }
  void SetKeyValueStore(std::unique_ptr<IKeyValueStore> store);

  // Where "events" OnPromptResponse messages go; the prompt facade sets it.
  using PromptResponseHandler = std::function<void(const std::string&)>;
  void SetPromptResponseHandler(PromptResponseHandler handler) { promptResponse_ = std::move(handler); }
  const PromptResponseHandler& promptResponseHandler() const { return promptResponse_; }

  // Runs the class initialiser registered for a boot entry unless it already ran in this runtime.
  // Returns true when it ran now.
  bool EnsureClassInitialised(std::string_view key);
  bool IsClassInitialised(std::string_view key) const;

  template <class T>
  T& Slot() {
    if (T* existing = FindSlot<T>()) return *existing;
    auto holder = std::make_unique<SlotHolder<T>>();
    T& value = holder->value;
    slotIndex_.emplace(std::type_index(typeid(T)), slots_.size());
    slots_.push_back(std::move(holder));
    return value;
  }
  template <class T>
  T* FindSlot() {
    auto it = slotIndex_.find(std::type_index(typeid(T)));
    return it == slotIndex_.end() ? nullptr : &static_cast<SlotHolder<T>*>(slots_[it->second].get())->value;
  }

  // Convenience for tools and tests: runs `count` headless frames.
  void RunFrames(int count);

 private:
  struct SlotBase {
    virtual ~SlotBase() = default;
  };
  template <class T>
  struct SlotHolder final : SlotBase {
    T value{};
  };

  void Teardown();

  Runtime* previous_ = nullptr;
  int sceneBuildIndex_ = 0;
  std::unique_ptr<Engine::World> world_;
  std::unique_ptr<EventRegistry> events_;
  std::unique_ptr<DirectorState> director_;
  std::unique_ptr<StateBindingCache> bindings_;
  std::unique_ptr<IKeyValueStore> keyValueStore_;
  StateMachineInstances machines_;
  PromptResponseHandler promptResponse_;
  std::vector<std::unique_ptr<SlotBase>> slots_;
  std::unordered_map<std::type_index, std::size_t> slotIndex_;
};

}  // namespace Kestro
