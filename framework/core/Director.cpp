/*
 * Runs the boot as a stepwise routine and relays engine callbacks as framework events. Initialize
 * finds or makes the director object and starts the routine, whose last step raises the loaded and
 * started events and requests a reset. The director listens to those events itself: its handlers
 * set flags in the runtime's state, and the flags gate the Update and LateUpdate events. It must
 * therefore be subscribed, which Awake does, before the routine ends.
 */
#include "framework/core/Director.h"

#include <exception>
#include <fmt/format.h>
#include <memory>

#include "engine/core/World.h"
#include "framework/core/Events.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Runtime.h"
#include "framework/core/StateSubscription.h"

namespace Kestro {

KESTRO_TYPE(Director, "Kestro.Director", Entities::Base)

void Director::Reflect(Engine::TypeBuilder<Director>&) {}

namespace {
DirectorState& Lifecycle() { return Runtime::Current().director(); }

// The boot routine's state, kept between frames.
struct BootRoutine {
  // Each class takes a Begin and an Initialise step, and a single End step closes the boot: 73
  // classes need 2 * 73 + 1 = 147 steps.
  enum class Phase { Begin, Initialise, End };
  std::vector<BootEntry> types;
  float typesCounter = 0.0f;
  std::size_t position = 0;
  std::size_t total = 0;
  // Points into types, which must not be resized once the steps have begun.
  const BootEntry* current = nullptr;
  Phase phase = Phase::Begin;
  int lastFrame = -1;
};

// Runs on the class's turn in the boot, after its initialiser. The table is null when nothing is
// registered or the entry has no state methods, and both Subscribe calls are made even then.
void BindStateMethods(const BootEntry& entry) {
  const ClassInitialisers::Entry* registered = Lifecycle().FindInitialiser(entry.key);
  const StateMethodTable* table =
      registered && registered->stateMethods ? &registered->stateMethods() : nullptr;
  SubscribeToGlobalStateAttribute::Subscribe(table, nullptr);
  SubscribeToUIStateAttribute::Subscribe(table, nullptr);
}
}  // namespace

// A local entry hides the global one as a whole: if its stateMethods is null, the global entry's
// methods are not used instead.
const ClassInitialisers::Entry* DirectorState::FindInitialiser(std::string_view key) const {
  if (auto it = localInitialisers.find(std::string(key)); it != localInitialisers.end()) return &it->second;
  return ClassInitialisers::Global().Find(key);
}

void Director::Initialize(InitStepDelegate callback) {
  DirectorState& state = Lifecycle();
  Engine::World& world = Runtime::Current().world();
  if (!state.instance) state.instance = &world.CreateObject(instanceName).AddComponent<Director>();
  Director* director = state.instance;
  world.StartRoutine(director, director->InitializeEnumerator(std::move(callback)));
}

Director* Director::instance() { return Lifecycle().instance; }
bool Director::IsApplicationLoaded() { return Lifecycle().isApplicationLoaded; }
bool Director::IsApplicationStarted() { return Lifecycle().isApplicationStarted; }
bool Director::IsApplicationStartedAndReset() {
  const DirectorState& s = Lifecycle();
  return s.isApplicationStarted && s.isApplicationReset;
}
bool Director::IsDefaultInitialisationNeeded() { return Runtime::Current().sceneBuildIndex() <= 0; }

std::vector<BootEntry> Director::DiscoverTypes() const {
  const auto order = BootOrder();
  return std::vector<BootEntry>(order.begin(), order.end());
}

std::vector<BootEntry> Director::GetInitializationTypes() const {
  std::vector<BootEntry> types = DiscoverTypes();
  if (types.empty())
    throw Exceptions::Exception(
        "Unfortunately, it was not possible to determine a sufficient number of classes for initialization.");
  return types;
}

std::function<bool()> Director::InitializeEnumerator(InitStepDelegate callback) {
  // Shared because std::function may copy the lambda, and each copy must carry on from the same
  // position.
  auto boot = std::make_shared<BootRoutine>();
  bool started = false;
  return [this, boot, callback = std::move(callback), started]() mutable -> bool {
    Engine::World& world = this->world();
    // One step per frame even when the routine is started in the middle of a frame.
    if (world.framesBegun() == boot->lastFrame) return true;
    boot->lastFrame = world.framesBegun();
    try {
      if (!started) {
        started = true;
        boot->total = GetInitializationTypes().size();
        boot->types = GetInitializationTypes();
        boot->typesCounter = 0.0f;
      }
      switch (boot->phase) {
        case BootRoutine::Phase::Begin: {
          boot->current = &boot->types[boot->position];
          // Progress uses the count before it is raised: with 73 classes the first reports 0 and
          // the last 72/73, about 0.986, so 1 is never reported.
          const float k = boot->typesCounter;
          boot->typesCounter = k + 1.0f;
          if (callback) callback(k / static_cast<float>(boot->total), boot->current->shortName);
          // The initialiser waits for the next frame, so the callback has reported the class
          // before its work begins.
          boot->phase = BootRoutine::Phase::Initialise;
          return true;
        }
        case BootRoutine::Phase::Initialise: {
          Runtime::Current().EnsureClassInitialised(boot->current->key);
          BindStateMethods(*boot->current);
          ++boot->position;
          // This check keeps Begin from indexing past the end of types.
          boot->phase = boot->position < boot->types.size() ? BootRoutine::Phase::Begin : BootRoutine::Phase::End;
          return true;
        }
        case BootRoutine::Phase::End:
          // The director's own handlers set the loaded and started flags during these two calls,
          // so both are set when the reset is requested.
          Events::ApplicationLoaded().Call();
          Events::ApplicationStarted().Call();
          Events::RequestReset();
          return false;
      }
    } catch (const std::exception& e) {
      // The started flag is already true when discovery throws, so it is the empty list that tells
      // a failed discovery from a failing class.
      if (!started || boot->types.empty()) throw;  // nothing to boot: the caller hears of it at once
      // A failing initialiser ends the boot; the frame loop goes on.
      Lifecycle().bootError = e.what();
      world.log().Error(fmt::format("Boot stopped at {}: {}", boot->current ? boot->current->key : "start", e.what()));
      return false;
    }
    return false;
  };
}

void Director::Awake() { Subscribe(); }

void Director::Start() { Events::DirectorStarted().Call(); }

// The runtime can be gone by now, hence TryCurrent. The instance is cleared only if it is this
// director, so destroying another one leaves it in place.
void Director::OnDestroy() {
  Unsubscribe();
  if (Runtime* runtime = Runtime::TryCurrent(); runtime && runtime->director().instance == this)
    runtime->director().instance = nullptr;
}

void Director::Subscribe() {
  // Without this flag a second call would add each handler again.
  if (subscribed_) return;
  subscribed_ = true;
  Events::ApplicationLoaded() += Subscriber(this, &Director::OnApplicationLoaded);
  Events::ApplicationStarted() += Subscriber(this, &Director::OnApplicationStarted);
  Events::ApplicationFinished() += Subscriber(this, &Director::OnApplicationFinished);
  Events::PostReset() += Subscriber(this, &Director::OnPostReset);
}

void Director::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  // Removal goes by equality, so each Subscriber must be built from the same object and method as
  // in Subscribe.
  Events::ApplicationLoaded() -= Subscriber(this, &Director::OnApplicationLoaded);
  Events::ApplicationStarted() -= Subscriber(this, &Director::OnApplicationStarted);
  Events::ApplicationFinished() -= Subscriber(this, &Director::OnApplicationFinished);
  Events::PostReset() -= Subscriber(this, &Director::OnPostReset);
}

void Director::OnApplicationLoaded() { Lifecycle().isApplicationLoaded = true; }
void Director::OnApplicationStarted() { Lifecycle().isApplicationStarted = true; }
void Director::OnApplicationFinished() {
  Lifecycle().isApplicationLoaded = false;
  // Clearing this flag is enough to stop the Update and LateUpdate events.
  Lifecycle().isApplicationStarted = false;
}
void Director::OnPostReset() { Lifecycle().isApplicationReset = true; }

// Focus and pause share one pair of events with opposite flags: losing focus and being paused both
// raise ApplicationPaused, so a listener should cope with hearing it twice in a row.
void Director::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) Events::ApplicationResumed().Call();
  else Events::ApplicationPaused().Call(false);
}

void Director::OnApplicationPause(bool paused) {
  if (paused) Events::ApplicationPaused().Call(false);
  else Events::ApplicationResumed().Call();
}

void Director::OnApplicationQuit() { Events::ApplicationFinished().Call(); }

// Frames between the boot's last step and the first PostReset raise nothing, so listeners do not
// get an update before the reset.
void Director::Update() {
  if (IsApplicationStartedAndReset()) Events::Update().Call();
}

void Director::LateUpdate() {
  if (IsApplicationStartedAndReset()) Events::LateUpdate().Call();
}

}  // namespace Kestro
