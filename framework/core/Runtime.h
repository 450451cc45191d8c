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
//
// A manager whose class initialiser must run before its state is used reads that state through
// `Runtime::Current().ManagerState<CounterState>(CounterManager::bootKey)`: the first call runs the
// initialiser, every later one is an index into a table and a pointer read (game code calls some
// accessors, like the game time, several times per runner per frame).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
    const std::size_t id = SlotTypeId<T>();
    if (id >= slotById_.size()) slotById_.resize(id + 1);
    slotById_[id] = {&value, false};
    slots_.push_back(std::move(holder));
    return value;
  }
  template <class T>
  T* FindSlot() {
    const std::size_t id = SlotTypeId<T>();
    return id < slotById_.size() ? static_cast<T*>(slotById_[id].value) : nullptr;
  }
  // The slot of T once the class initialiser registered under `bootKey` has run in this runtime.
  template <class T>
  T& ManagerState(std::string_view bootKey) {
    const std::size_t id = SlotTypeId<T>();
    if (id < slotById_.size() && slotById_[id].initialised) return *static_cast<T*>(slotById_[id].value);
    EnsureClassInitialised(bootKey);
    T& value = Slot<T>();
    slotById_[id].initialised = true;
    return value;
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

  // A small number per slot type, the same in every runtime: the types' table is filled as types are
  // first used and never changes an entry afterwards.
  template <class T>
  static std::size_t SlotTypeId() {
    static const std::size_t id = NextSlotTypeId();
    return id;
  }
  static std::size_t NextSlotTypeId();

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
  struct SlotEntry {
    void* value = nullptr;
    bool initialised = false;  // its manager's class initialiser has run
  };
  std::vector<SlotEntry> slotById_;
};

}  // namespace Kestro
