#pragma once
// Every object made from one template. Positions 0..index of `elements` are exactly the active
// elements (disposal swaps the disposed one with the last active one); the rest sleep, ready to be
// woken. A pool grows by one object whenever Create finds no sleeping one, and never shrinks:
// nothing it made is destroyed during a run. `activeElements` keeps the creation order apart.
#include <functional>
#include <vector>

#include "engine/core/Fwd.h"
#include "engine/io/Fwd.h"
#include "framework/scene/Fwd.h"

namespace Kestro::Managers {

class Pool {
 public:
  // `reference` is the template and `type` its class; `makeCopy` instantiates a fresh copy of the
  // template and returns the Node of that class on its root. Makes the start elements.
  using Factory = std::function<Entities::Node&()>;
  Pool(const Engine::IO::Template& reference, const Engine::TypeInfo& type, Factory makeCopy);
  virtual ~Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Makes reference's GetPoolStartElementsCount() sleeping objects.
  virtual void CreateStartElements();
  // One more sleeping object at the end of `elements`.
  Entities::Node& CreateElement();
  // Sleeping objects until the pool holds `count` in all: for set-up time, so that what a race
  // takes later is there already.
  void Reserve(int count);

  // Wakes the next sleeping element (making one if none sleeps): preCreate, Create(true),
  // SetPool, listed as active, Subscribe().
  Entities::Node& Create(const std::function<void(Entities::Node&)>& preCreate = {});
  template <class T>
  T& Create(const std::function<void(T&)>& preCreate) {
    return static_cast<T&>(Create([&](Entities::Node& n) {
      if (preCreate) preCreate(static_cast<T&>(n));
    }));
  }
  // Hands out the next element without waking or subscribing it.
  Entities::Node& CreateWithoutEvents();

  // Called by a pooled node being disposed, with its pool index.
  void Dispose(int i);
  void Destroy(int i) { Dispose(i); }
  // Disposes every active element.
  void Clear();
  virtual void Pause();
  virtual void Resume();

  Entities::Node& Element();       // the last active one; std::out_of_range when none
  Entities::Node& Element(int i);  // std::out_of_range outside `elements`
  const std::vector<Entities::Node*>& GetElements() const { return elements; }
  const std::vector<Entities::Node*>& GetActiveElements() const { return activeElements; }
  const Engine::IO::Template& GetReference() const { return *reference; }
  const Engine::TypeInfo& GetReferenceType() const { return *type; }
  // The start element count the template's class asks for.
  int GetReferenceStartElementsCount() const { return startElements; }
  void Swap(int i, int j);
  [[noreturn]] void DisposeElement();  // not implemented

  int GetCount() const { return count; }
  int GetIndex() const { return index; }
  int GetCapacity() const { return capacity; }

  Entities::Node* parent = nullptr;  // for callers; the pool does not use it

 protected:
  void RemoveActive(const Entities::Node& element);

  const Engine::IO::Template* reference;
  const Engine::TypeInfo* type;
  Factory makeCopy;
  int startElements = 0;
  int count = 0;
  int index = -1;
  int capacity = 0;
  std::vector<Entities::Node*> elements;
  std::vector<Entities::Node*> activeElements;
};

}  // namespace Kestro::Managers
