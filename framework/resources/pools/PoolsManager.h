#pragma once
// One pool per poolable template class (IPoolable), made at boot with its start elements and kept
// for the whole run. Lookups by class are exact (GetPool) or take every subclass too (GetPools,
// computed on first request per class and cached).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Reflection.h"
#include "framework/resources/pools/Pool.h"
#include "framework/resources/pools/TemplatesManager.h"

namespace Kestro::Managers {

class PoolsManager {
 public:
  using PreCreate = std::function<void(Entities::Node&)>;

  // Class initialiser: a pool for every poolable template; two of one class fail with
  // std::invalid_argument.
  static void Initialize();
  // The templates whose class is poolable, in template order.
  static std::vector<TemplateRecord> GetPoolable();

  // The pool of exactly that class; std::out_of_range "Pool of type <b>NAME</b> is not found.".
  static Pool& GetPool(const Engine::TypeInfo& type);
  // The pools of that class and its subclasses, in creation order (cached).
  static const std::vector<Pool*>& GetPools(const Engine::TypeInfo& type);
  static bool IsPoolsCollectionCached(const Engine::TypeInfo& type);
  static void CachePoolsCollection(const Engine::TypeInfo& type);
  // One of GetPools(type) at random; std::out_of_range when there is none.
  static Pool& GetRandomPool(const Engine::TypeInfo& type);
  static const std::vector<std::unique_ptr<Pool>>& GetAllPools();

  static Entities::Node& CreateElement(const Engine::TypeInfo& type, const PreCreate& preCreate = {});
  static Entities::Node& CreateElementWithoutEvents(const Engine::TypeInfo& type);
  static Entities::Node& CreateRandomElement(const Engine::TypeInfo& type);

  // Every pool of the class and its subclasses.
  static void ClearPools(const Engine::TypeInfo& type);

  // ---- typed forms --------------------------------------------------------------------------
  template <class T> static Pool& GetPool() { return GetPoolExactly(Engine::TypeOf<T>()); }
  template <class T> static const std::vector<Pool*>& GetPools() { return GetPools(Engine::TypeOf<T>()); }
  template <class T> static Pool& GetRandomPool() { return GetRandomPool(Engine::TypeOf<T>()); }
  template <class T> static T& CreateElement(const std::function<void(T&)>& preCreate = {}) {
    return GetPool(Engine::TypeOf<T>()).template Create<T>(preCreate);
  }
  template <class T> static T& CreateRandomElement() {
    return static_cast<T&>(CreateRandomElement(Engine::TypeOf<T>()));
  }
  template <class T> static std::vector<T*> GetPoolElements() { return Cast<T>(GetPool<T>().GetElements()); }
  template <class T> static std::vector<T*> GetPoolActiveElements() {
    return Cast<T>(GetPool<T>().GetActiveElements());
  }
  template <class T> static std::vector<T*> GetPoolsElements() { return Gather<T>(false); }
  template <class T> static std::vector<T*> GetPoolsActiveElements() { return Gather<T>(true); }
  template <class T> static T& GetPoolRandomActiveElement() { return *PickRandom(GetPoolActiveElements<T>()); }
  template <class T> static T& GetPoolsRandomActiveElement() { return *PickRandom(GetPoolsActiveElements<T>()); }
  template <class T> static void ClearPool() { GetPool<T>().Clear(); }
  template <class T> static void ClearPools() { ClearPools(Engine::TypeOf<T>()); }

 private:
  // The plain key-not-found error of the typed lookup.
  static Pool& GetPoolExactly(const Engine::TypeInfo& type);
  // A uniform index below count from the world's Random; std::out_of_range when count is 0.
  static std::size_t RandomIndex(std::size_t count);

  template <class T> static std::vector<T*> Cast(const std::vector<Entities::Node*>& nodes) {
    std::vector<T*> out;
    out.reserve(nodes.size());
    for (Entities::Node* n : nodes) out.push_back(static_cast<T*>(n));
    return out;
  }
  template <class T> static std::vector<T*> Gather(bool active) {
    std::vector<T*> out;
    for (Pool* pool : GetPools<T>()) {
      const std::vector<Entities::Node*> copy = active ? pool->GetActiveElements() : pool->GetElements();
      for (Entities::Node* n : copy) out.push_back(static_cast<T*>(n));
    }
    return out;
  }
  template <class T> static T* PickRandom(const std::vector<T*>& from) { return from[RandomIndex(from.size())]; }
};

}  // namespace Kestro::Managers
