#pragma once
// Engine modules that take part in the frame (physics, input routing, tweens, rendering, audio)
// derive from Subsystem and are added to the World; the world calls each hook in the order the
// subsystems were added, at its fixed place in the frame (see World.h).

namespace Engine {

class World;
class Object;
class Component;
class Transform;

class Subsystem {
 public:
  virtual ~Subsystem() = default;

  virtual void FixedStep(World&) {}    // 2: after FixedUpdate, once per fixed step
  virtual void InputStep(World&) {}    // 3: after the frame's input events were applied
  virtual void TweenStep(World&) {}    // 7: after Update and routines
  virtual void RenderStep(World&) {}   // 9: before deferred destruction
  virtual void EndOfFrame(World&) {}   // 9: after deferred destruction

  // An object (or single component) is going away, now. Drop every reference to it.
  virtual void OnObjectDestroyed(Object&) {}
  virtual void OnComponentDestroyed(Component&) {}
  // A component's live state changed (OnEnable / OnDisable just ran).
  virtual void OnComponentLiveChanged(Component&, bool /*live*/) {}
  // A watched transform (see Transform::Watch) or one of its ancestors changed, just now.
  virtual void OnWatchedTransformChanged(Transform&) {}
  // An object's layer changed, just now.
  virtual void OnLayerChanged(Object&) {}
};

}  // namespace Engine
