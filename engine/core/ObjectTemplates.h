/*
 * Builds and finds components by C++ type, with dynamic_cast so that derived classes match too.
 * Look-ups on a single object skip destroyed components and follow attach order. The child
 * look-ups give ForEachComponentBelow a captureless lambda and a context pointer to their result,
 * while the parent look-up climbs through parent().
 */
#pragma once
// Inline template bodies of Object (kept apart so Object.h reads as an interface).
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {

template <class T, class... Args>
T& Object::AddComponent(Args&&... args) {
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  // The reference survives the move, since only ownership of the heap object changes hands.
  T& ref = *owned;
  AttachComponent(std::move(owned));
  return ref;
}

template <class T>
T* Object::GetComponent() const {
  for (const auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  ForEachComponentBelow(
      includeInactive,
      [](Component* c, void* ctx) {
        if (auto* t = dynamic_cast<T*>(c)) static_cast<std::vector<T*>*>(ctx)->push_back(t);
      },
      &out);
  return out;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  // The first of the same walk as GetComponentsInChildren, without building the list.
  T* first = nullptr;
  ForEachComponentBelow(
      includeInactive,
      [](Component* c, void* ctx) {
        T*& found = *static_cast<T**>(ctx);
        // The walk has no early exit, so later components are still visited but must not replace
        // the first match.
        if (!found) found = dynamic_cast<T*>(c);
      },
      &first);
  return first;
}

template <class T>
T* Object::GetComponentInParent() const {
  // The search starts at this object and does not check whether objects are active.
  for (const Object* o = this; o; o = o->parent())
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace Engine
