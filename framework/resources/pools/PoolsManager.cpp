/*
 * Turns each poolable template into a pool at boot and finds pools by class afterwards. Initialize
 * fills the state, and later calls reach it through Ready. Exact lookups use a map keyed by the
 * class's TypeInfo address, while lookups that include subclasses scan the pools once and keep the
 * result. Creating and clearing are passed on to the Pool that was found.
 */
#include "framework/resources/pools/PoolsManager.h"

#include <map>
#include <stdexcept>

#include "engine/core/World.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/IPoolable.h"
#include "framework/scene/Node.h"

namespace Kestro::Managers {

namespace {
// The same string is registered with KESTRO_CLASS_INITIALISER at the end, so a rename has to touch
// both.
constexpr const char* bootKey = "Kestro.Managers.PoolsManager";

// `pools` owns the objects and both maps borrow from it. A Pool keeps its address while the vector
// grows, because it sits behind a unique_ptr.
struct PoolsState {
  std::vector<std::unique_ptr<Pool>> pools;  // creation order
  std::map<const Engine::TypeInfo*, Pool*> poolsByTypes;
  std::map<const Engine::TypeInfo*, std::vector<Pool*>> poolsCollectionsByTypes;  // filled lazily
};

PoolsState& Ready() {
  return Runtime::Current().ManagerState<PoolsState>(bootKey);
}
}  // namespace

void PoolsManager::Initialize() {
  PoolsState& s = Runtime::Current().Slot<PoolsState>();
  // Replaces pools and lookup maps together, so no cached pointer is left to a pool of an earlier
  // state.
  s = PoolsState{};
  for (const TemplateRecord& record : GetPoolable()) {
    if (s.poolsByTypes.count(record.type))
      throw std::invalid_argument("An item with the same key has already been added. Key: " + record.type->fullName);
    // The factory holds its own copy of the record, since the list from GetPoolable ends with this
    // loop but the pool calls the factory whenever it grows. The first calls come from the Pool
    // constructor, which makes the start elements.
    auto pool = std::make_unique<Pool>(*record.reference, *record.type,
                                       [record]() -> Entities::Node& { return TemplatesManager::MakeCopy(record); });
    // The raw pointer has to be taken before the move below empties `pool`.
    s.poolsByTypes.emplace(record.type, pool.get());
    s.pools.push_back(std::move(pool));
  }
}

std::vector<TemplateRecord> PoolsManager::GetPoolable() {
  std::vector<TemplateRecord> poolable;
  for (const TemplateRecord& record : TemplatesManager::GetTemplates())
    if (IPoolable::IsPoolable(*record.type)) poolable.push_back(record);
  return poolable;
}

Pool& PoolsManager::GetPool(const Engine::TypeInfo& type) {
  PoolsState& s = Ready();
  auto it = s.poolsByTypes.find(&type);
  if (it == s.poolsByTypes.end()) throw std::out_of_range("Pool of type <b>" + type.fullName + "</b> is not found.");
  return *it->second;
}

Pool& PoolsManager::GetPoolExactly(const Engine::TypeInfo& type) {
  PoolsState& s = Ready();
  auto it = s.poolsByTypes.find(&type);
  if (it == s.poolsByTypes.end()) throw std::out_of_range("The given key was not present in the dictionary.");
  return *it->second;
}

bool PoolsManager::IsPoolsCollectionCached(const Engine::TypeInfo& type) {
  return Ready().poolsCollectionsByTypes.count(&type) > 0;
}

void PoolsManager::CachePoolsCollection(const Engine::TypeInfo& type) {
  PoolsState& s = Ready();
  std::vector<Pool*> collection;
  for (const auto& pool : s.pools)
    if (pool->GetReferenceType().IsA(type)) collection.push_back(pool.get());
  // An empty result is stored too, so a class without pools is scanned for once.
  s.poolsCollectionsByTypes[&type] = std::move(collection);
}

const std::vector<Pool*>& PoolsManager::GetPools(const Engine::TypeInfo& type) {
  if (!IsPoolsCollectionCached(type)) CachePoolsCollection(type);
  // Map entries stay in place as other classes are cached, so the returned reference outlasts
  // later lookups.
  return Ready().poolsCollectionsByTypes.at(&type);
}

std::size_t PoolsManager::RandomIndex(std::size_t count) {
  if (count == 0) throw std::out_of_range("Cannot pick a random element of an empty collection");
  // The upper end is excluded: a count of 3 gives 0, 1 or 2.
  return static_cast<std::size_t>(Runtime::Current().world().random().Range(0, static_cast<int>(count)));
}

Pool& PoolsManager::GetRandomPool(const Engine::TypeInfo& type) {
  const std::vector<Pool*>& pools = GetPools(type);
  return *pools[RandomIndex(pools.size())];
}

const std::vector<std::unique_ptr<Pool>>& PoolsManager::GetAllPools() { return Ready().pools; }

Entities::Node& PoolsManager::CreateElement(const Engine::TypeInfo& type, const PreCreate& preCreate) {
  return GetPool(type).Create(preCreate);
}
Entities::Node& PoolsManager::CreateElementWithoutEvents(const Engine::TypeInfo& type) {
  return GetPool(type).CreateWithoutEvents();
}
// The draw is between pools, not elements: pools of 2 and 50 elements are equally likely.
Entities::Node& PoolsManager::CreateRandomElement(const Engine::TypeInfo& type) { return GetRandomPool(type).Create(); }

void PoolsManager::ClearPools(const Engine::TypeInfo& type) {
  for (Pool* pool : GetPools(type)) pool->Clear();
}

}  // namespace Kestro::Managers

KESTRO_CLASS_INITIALISER("Kestro.Managers.PoolsManager", &Kestro::Managers::PoolsManager::Initialize)
