#pragma once
// A scene object: a name, an active flag, a layer, a transform (always its first component) and
// further components. Objects are owned by the World; code holds plain pointers and asks
// IsDestroyed() or keeps an ObjectHandle when it may outlive the object.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fwd.h"

namespace Engine {

class Object {
 public:
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::uint64_t GetInstanceId() const { return instanceId_; }
  World& world() const { return *world_; }
  Transform& transform() const { return *transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  int layer() const { return layer_; }
  void SetLayer(int layer);                            // 0..31
  void SetLayerRecursively(int layer);

  bool IsDestroyed() const { return destroyed_; }
  Object* parent() const;  // the object of the parent transform, or nullptr at the root

  // ---- components -------------------------------------------------------------------------
  template <class T, class... Args> T& AddComponent(Args&&... args);
  Component& AddComponent(const TypeInfo& type);       // throws std::invalid_argument if abstract
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Component* GetComponent(const TypeInfo& type) const;
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  // This object and every object below it, depth first in child order. Without includeInactive
  // only active objects (and active children) are searched, and only live components returned.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object and its ancestors, nearest first.
  template <class T> T* GetComponentInParent() const;

  // Walks the tree (self first, depth first) and calls fn for every component that passes the filter.
  void ForEachComponentBelow(bool includeInactive, void (*fn)(Component*, void*), void* context) const;

 private:
  friend class World;
  friend class Transform;
  Object(World& world, std::string name, std::uint64_t id);
  void AttachComponent(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy();

  World* world_;
  std::string name_;
  std::uint64_t instanceId_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  std::size_t orderIndex_ = 0;  // position in the world's creation-order list
};

// A handle that survives the object: Get() returns nullptr once it is destroyed.
class ObjectHandle {
 public:
  ObjectHandle() = default;
  explicit ObjectHandle(Object* object);
  Object* Get() const;
  explicit operator bool() const { return Get() != nullptr; }

 private:
  World* world_ = nullptr;
  std::uint64_t id_ = 0;
};

}  // namespace Engine

#include "engine/core/ObjectTemplates.h"
