#pragma once
// The world owns every object, the time, the random generator, the log, the input state and the
// engine subsystems, and runs one frame in this fixed order:
//   1. time   2. fixed steps (FixedUpdate, then Subsystem::FixedStep)   3. input
//   4. Start  5. Update   6. routines   7. tweens (Subsystem::TweenStep)   8. LateUpdate
//   9. render (Subsystem::RenderStep), deferred destruction, Subsystem::EndOfFrame
// Objects and components made during a frame are first started and updated in the next frame.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Fwd.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace Engine {

using RoutineId = std::uint64_t;

class World {
 public:
  explicit World(std::uint32_t seed = 0);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of the running game (the most recently made one that still exists).
  static World* Current();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  Input& input() { return input_; }
  Trace& trace() { return trace_; }
  bool headless() const { return headless_; }
  // True while the world destroys its objects on the way out: what a destroyed object points at
  // (a pool's other elements, say) may already be gone.
  bool tearingDown() const { return tearingDown_; }
  void SetHeadless(bool value) { headless_ = value; }

  // ---- objects --------------------------------------------------------------------------
  Object& CreateObject(std::string name, Transform* parent = nullptr);
  // With a transform of a derived kind (layout rectangles).
  Object& CreateObject(std::unique_ptr<Transform> transform, std::string name, Transform* parent);
  // Marks the object and its children; they go at the end of the frame.
  void Destroy(Object& object);
  void Destroy(Component& component);
  // Now, outside the frame order (teardown, tools, tests).
  void DestroyImmediate(Object& object);

  // The first object in creation order with this name that is active in the hierarchy. A path
  // "root/child" descends through children (active or not) from a root of that name.
  Object* Find(std::string_view nameOrPath) const;
  Object* FindObjectById(std::uint64_t id) const;
  Component* FindComponentById(std::uint64_t id) const;
  std::vector<Object*> RootObjects() const;
  std::size_t objectCount() const { return objectIndex_.size(); }

  // Awake and OnEnable run at once when a component is added, unless a construction scope is
  // open: then they wait until the outermost scope closes (templates set fields first).
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();

  // ---- the frame ------------------------------------------------------------------------
  void Frame(float realDeltaTime);
  void Frame() { Frame(Time::headlessFrameTime); }
  int framesBegun() const { return framesBegun_; }

  // ---- routines: step functions called once per frame until they return false ------------
  // The first step runs at once. A routine whose owner is destroyed or deactivated stops.
  RoutineId StartRoutine(Component* owner, std::function<bool()> step);
  void StopRoutine(RoutineId id);
  void StopRoutines(Component* owner);
  bool IsRoutineRunning(RoutineId id) const;

  // ---- messages ---------------------------------------------------------------------------
  // Calls the method of that name (registered with the type) on every component of the named
  // object. Returns false, with a warning in the log, when nothing received it.
  bool SendMessage(std::string_view objectName, std::string_view method, const std::string& text);

  // ---- application callbacks --------------------------------------------------------------
  void ApplicationFocus(bool hasFocus);
  void ApplicationPause(bool paused);
  void ApplicationQuit();  // OnApplicationQuit on every component; sets quitRequested
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // ---- layers -----------------------------------------------------------------------------
  void SetLayerName(int layer, std::string name);
  const std::string& LayerToName(int layer) const;
  int NameToLayer(std::string_view name) const;  // -1 when unknown
  int GetMask(std::initializer_list<std::string_view> names) const;

  // ---- subsystems -------------------------------------------------------------------------
  template <class T, class... Args> T& AddSubsystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    subsystems_.push_back(std::move(owned));
    return ref;
  }
  template <class T> T* GetSubsystem() const {
    for (const auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Counter for Transform::version().
  std::uint64_t NextTransformVersion() { return ++transformVersion_; }
  // The latest version handed out: unchanged means no transform changed anywhere.
  std::uint64_t transformVersion() const { return transformVersion_; }
  // Bumped whenever a transform gets another parent: unchanged means every object kept its
  // ancestors (caches of what lies above an object stay valid).
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

 private:
  friend class Object;
  friend class Component;
  friend class Transform;

  struct Routine {
    RoutineId id;
    Component* owner;
    std::function<bool()> step;
  };

  // Change notices (see Transform::Watch): every watched transform in the subtree, and a layer.
  void NoticeTransformChange(Transform& changed);
  void NoticeLayerChange(Object& object);

  void OnComponentAttached(Component& component);
  void SetLive(Component& component, bool live);
  void RefreshTree(Object& root);
  void AwakeAndEnable(Component& component);
  void Compact();
  void MarkDestroyed(Object& object);
  void DestroyNow(Object& object);
  void DestroyComponentNow(Component& component);
  void FlushDestroyed();
  void RunFixedSteps();
  void RunStarts();
  void RunRoutines();
  void ForEachLiveBehaviour(void (*fn)(Behaviour&, void*), void* context);

  Time time_;
  Random random_;
  Log log_;
  Input input_;
  Trace trace_;
  bool headless_ = true;
  bool tearingDown_ = false;
  World* previousCurrent_ = nullptr;

  std::vector<std::unique_ptr<Object>> objects_;  // owns every object, creation order (nulls compacted)
  std::unordered_map<std::uint64_t, Object*> objectIndex_;
  std::vector<Behaviour*> behaviours_;          // creation order (nulls compacted at frame end)
  std::vector<Component*> pendingAwake_;        // during construction scopes
  std::vector<std::uint64_t> pendingDestroy_;  // object ids
  std::vector<std::uint64_t> pendingComponentDestroy_;  // component ids
  std::unordered_map<std::uint64_t, Component*> componentIndex_;
  std::vector<Routine> routines_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::array<std::string, 32> layerNames_;

  std::uint64_t nextInstanceId_ = 0;
  std::uint64_t nextRoutineId_ = 0;
  std::uint64_t transformVersion_ = 0;
  std::uint64_t hierarchyVersion_ = 0;
  int framesBegun_ = 0;
  int constructionDepth_ = 0;
  int unstarted_ = 0;
  float fixedAccumulator_ = 0.0f;
  bool inFrame_ = false;
  bool listsDirty_ = false;
  bool quitRequested_ = false;
};

}  // namespace Engine
