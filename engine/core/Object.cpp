/*
 * Holds an object's components and passes changes of its active flag, layer and component list on
 * to the world. Components are added through AttachComponent, which sets the owner and stores the
 * component before the world is told. Tree walks follow the child lists of the transforms, and a
 * handle looks its object up by id instead of keeping a pointer to it.
 */
#include "engine/core/Object.h"

#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

Object::Object(World& world, std::string name, std::uint64_t id)
    : world_(&world), name_(std::move(name)), instanceId_(id) {}

Object::~Object() = default;

Object* Object::parent() const {
  // transform_ starts out null, and an object without one counts as a root.
  Transform* p = transform_ ? transform_->parent() : nullptr;
  return p ? &p->object() : nullptr;
}

void Object::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  world_->RefreshTree(*this);
}

void Object::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw std::out_of_range("A layer must lie between 0 and 31");
  if (layer == layer_) return;
  layer_ = layer;
  world_->NoticeLayerChange(*this);
}

void Object::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* child : transform_->children()) child->object().SetLayerRecursively(layer);
}

Component& Object::AddComponent(const TypeInfo& type) {
  if (!type.component || !type.create)
    throw std::invalid_argument("Cannot add component of type " + type.fullName);
  std::unique_ptr<Reflected> made = type.create();
  auto* component = static_cast<Component*>(made.release());
  Component& ref = *component;
  AttachComponent(std::unique_ptr<Component>(component));
  return ref;
}

Component* Object::GetComponent(const TypeInfo& type) const {
  // Derived types match too; among several matches the one attached first wins.
  for (const auto& c : components_)
    if (!c->IsDestroyed() && c->GetType().IsA(type)) return c.get();
  return nullptr;
}

void Object::AttachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The owner must be set before the world is told, because transform(), world() and name() all go
  // through object_.
  c.object_ = this;
  components_.push_back(std::move(component));
  world_->OnComponentAttached(c);
}

void Object::ForEachComponentBelow(bool includeInactive, void (*fn)(Component*, void*), void* context) const {
  if (!includeInactive && !activeInHierarchy_) return;
  // Index loops: callbacks may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // This pointer stays good if fn adds components: growing the vector moves the unique_ptrs, not
    // the components.
    Component* c = components_[i].get();
    if (c->IsDestroyed()) continue;
    if (!includeInactive && !c->IsEnabled()) continue;
    fn(c, context);
  }
  const auto& children = transform_->children();
  for (std::size_t i = 0; i < children.size(); ++i)
    children[i]->object().ForEachComponentBelow(includeInactive, fn, context);
}

ObjectHandle::ObjectHandle(Object* object)
    : world_(object ? &object->world() : nullptr), id_(object ? object->GetInstanceId() : 0) {}

Object* ObjectHandle::Get() const {
  if (!world_) return nullptr;
  Object* o = world_->FindObjectById(id_);
  // An object marked destroyed but still found by its id also reads as null.
  return (o && !o->IsDestroyed()) ? o : nullptr;
}

}  // namespace Engine
