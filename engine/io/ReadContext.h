#pragma once
// What a reader needs besides the text: the type registry, how to find assets by name (one
// resolver per asset type), the layer table, and the factories of derived transform blocks.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Fwd.h"
#include "engine/io/Fwd.h"

namespace Engine::IO {

// Returns the asset of that name, or nullptr when there is none. The pointer follows the field
// convention of Reflection.h: a Reflected* for reflected asset types, the record's address else.
using AssetResolver = std::function<void*(std::string_view name)>;

// A transform block of a derived kind ("rectTransform:" for layout rectangles). The block's
// position/rotation/scale keys go through the Transform setters; its other keys are read into
// the fields `type` registers.
struct TransformFactory {
  const TypeInfo* type = nullptr;
  std::function<std::unique_ptr<Transform>()> create;
};

struct ReadContext {
  const TypeRegistry* registry = nullptr;  // nullptr means TypeRegistry::Global()
  const LayerTable* layers = nullptr;      // for layers written by name in templates

  void SetAssetResolver(const TypeInfo& type, AssetResolver resolver);
  // The resolver of this type or of its nearest base that has one.
  const AssetResolver* FindAssetResolver(const TypeInfo& type) const;

  void SetTransformFactory(std::string blockName, TransformFactory factory);
  const TransformFactory* FindTransformFactory(std::string_view blockName) const;

  const TypeRegistry& Registry() const;

 private:
  std::vector<std::pair<const TypeInfo*, AssetResolver>> resolvers_;
  std::vector<std::pair<std::string, TransformFactory>> transforms_;
};

// Names assets for the writer (the reverse of AssetResolver); returns "" when it has no name.
using AssetNamer = std::function<std::string(const void* asset)>;

struct WriteContext {
  void SetAssetNamer(const TypeInfo& type, AssetNamer namer);
  const AssetNamer* FindAssetNamer(const TypeInfo& type) const;

 private:
  std::vector<std::pair<const TypeInfo*, AssetNamer>> namers_;
};

}  // namespace Engine::IO
