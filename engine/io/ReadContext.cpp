/*
 * Holds the lookup tables that link asset types and transform block names to the callbacks serving
 * them. Registering the same type or name again replaces the earlier callback. Lookups return
 * pointers into the vectors, so a later registration may invalidate them.
 */
#include "engine/io/ReadContext.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace Engine::IO {

void ReadContext::SetAssetResolver(const TypeInfo& type, AssetResolver resolver) {
  for (auto& r : resolvers_)
    if (r.first == &type) {
      r.second = std::move(resolver);
      return;
    }
  resolvers_.emplace_back(&type, std::move(resolver));
}

// Walks from the type up through its bases, so the nearest registration wins: with resolvers for a
// base and its child, a grandchild gets the child's.
const AssetResolver* ReadContext::FindAssetResolver(const TypeInfo& type) const {
  for (const TypeInfo* t = &type; t; t = t->base)
    for (const auto& r : resolvers_)
      if (r.first == t) return &r.second;
  return nullptr;
}

void ReadContext::SetTransformFactory(std::string blockName, TransformFactory factory) {
  for (auto& f : transforms_)
    if (f.first == blockName) {
      f.second = std::move(factory);
      return;
    }
  transforms_.emplace_back(std::move(blockName), std::move(factory));
}

// Block names match exactly; there is no fallback as there is for types.
const TransformFactory* ReadContext::FindTransformFactory(std::string_view blockName) const {
  for (const auto& f : transforms_)
    if (f.first == blockName) return &f.second;
  return nullptr;
}

const TypeRegistry& ReadContext::Registry() const { return registry ? *registry : TypeRegistry::Global(); }

void WriteContext::SetAssetNamer(const TypeInfo& type, AssetNamer namer) {
  for (auto& n : namers_)
    if (n.first == &type) {
      n.second = std::move(namer);
      return;
    }
  namers_.emplace_back(&type, std::move(namer));
}

// Same walk as FindAssetResolver. A null result makes WriteValue throw for a set asset.
const AssetNamer* WriteContext::FindAssetNamer(const TypeInfo& type) const {
  for (const TypeInfo* t = &type; t; t = t->base)
    for (const auto& n : namers_)
      if (n.first == t) return &n.second;
  return nullptr;
}

}  // namespace Engine::IO
