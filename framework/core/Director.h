#pragma once
// Boots the application and then turns the engine's application callbacks into framework events.
// Boot runs as a routine on the "director" object, one step per frame: for every class of the boot
// order it reports progress, waits a frame, runs the class initialiser and binds the class's state
// methods, waits a frame; then it raises ApplicationLoaded, ApplicationStarted and the reset
// sequence. From the first PostReset on, Update and LateUpdate are raised every frame.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "framework/core/BootTable.h"
#include "framework/scene/Base.h"

namespace Kestro {

class Director;

// The director's run-wide state, kept on the Runtime.
struct DirectorState {
  Director* instance = nullptr;
  bool isApplicationLoaded = false;
  bool isApplicationStarted = false;
  bool isApplicationReset = false;
  // Boot keys whose initialiser ran; looked up by view, so asking allocates nothing.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_set<std::string, KeyHash, std::equal_to<>> initialisedClasses;
  std::string bootError;                               // why the last boot stopped, if it failed
  // Initialisers known to this runtime only (tools and tests); they come before the global table.
  std::unordered_map<std::string, ClassInitialisers::Entry> localInitialisers;

  const ClassInitialisers::Entry* FindInitialiser(std::string_view key) const;
};

enum class RuntimeType { DirectorRuntimeType = 0, ManagersRuntimeType = 1 };

class Director : public Entities::Base {
  KESTRO_REFLECTED(Director)

 public:
  static constexpr const char* instanceName = "director";
  // progress in [0, 1) and the short name of the class being initialised
  using InitStepDelegate = std::function<void(float progress, const std::string& name)>;

  // Makes the "director" object on first use, then starts a boot routine on it.
  static void Initialize(InitStepDelegate callback);
  static Director* instance();

  static bool IsApplicationLoaded();
  static bool IsApplicationStarted();
  static bool IsApplicationStartedAndReset();
  static bool IsDefaultInitialisationNeeded();

  // The classes to initialise (DiscoverTypes); an error when there are none.
  std::vector<BootEntry> GetInitializationTypes() const;
  // The discovery: the fixed boot order.
  virtual std::vector<BootEntry> DiscoverTypes() const;
  // The boot routine: a step function for World::StartRoutine.
  virtual std::function<bool()> InitializeEnumerator(InitStepDelegate callback);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  virtual void Subscribe();
  virtual void Unsubscribe();
  virtual void OnApplicationLoaded();
  virtual void OnApplicationStarted();
  virtual void OnApplicationFinished();
  virtual void OnPostReset();
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void Update() override;
  void LateUpdate() override;

 private:
  bool subscribed_ = false;
};

}  // namespace Kestro
