#pragma once
// Components are the units of behaviour and data on an object. The world calls their lifecycle
// methods in the fixed order of the frame (see World.h); every component class registers its type
// (Reflection.h) so that templates and data can create it by name.
#include <cstdint>
#include <string>

#include "engine/core/Fwd.h"
#include "engine/core/Reflection.h"

namespace Engine {

class Component : public Reflected {
  KESTRO_REFLECTED(Component)

 public:
  Component() = default;
  ~Component() override = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  Object& gameObject() const { return *object_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;
  std::uint64_t GetInstanceId() const { return instanceId_; }

  // Enabled flag of the component itself; only behaviours can be switched off.
  virtual bool IsEnabled() const { return true; }
  // True between OnEnable and OnDisable: object active in hierarchy, component enabled.
  bool IsActiveAndEnabled() const { return live_; }
  bool IsDestroyed() const { return destroyed_; }

  // Look-ups on the owning object (see Object for the rules).
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // ---- lifecycle, called by the world -----------------------------------------------------
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Physics contacts, dispatched after each fixed step.
  virtual void OnCollisionEnter(const Physics::Collision&) {}
  virtual void OnCollisionExit(const Physics::Collision&) {}
  virtual void OnTriggerEnter(Physics::Collider&) {}
  virtual void OnTriggerStay(Physics::Collider&) {}
  virtual void OnTriggerExit(Physics::Collider&) {}

 protected:
  // Called by behaviours when their enabled flag changes.
  void RefreshLiveState();

 private:
  friend class Object;
  friend class World;

  Object* object_ = nullptr;
  std::uint64_t instanceId_ = 0;
  int bornStamp_ = 0;       // frames begun when made: Start waits for a later frame
  bool isBehaviour_ = false;
  bool awakened_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroyed_ = false;  // marked for destruction at the end of the frame
  bool awaitingConstruction_ = false;
  std::size_t behaviourIndex_ = 0;
};

// A component that can be switched on and off and takes part in Start/Update/LateUpdate/FixedUpdate.
class Behaviour : public Component {
  KESTRO_REFLECTED(Behaviour)

 public:
  Behaviour();
  bool IsEnabled() const override { return enabled_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);

 private:
  bool enabled_ = true;
};

}  // namespace Engine

#include "engine/core/Object.h"

namespace Engine {
template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return object_->GetComponentInParent<T>(); }
}  // namespace Engine
