#pragma once
// Data assets: YAML (or JSON) files that name their class (`class: Kestro.Settings.Foo`) followed
// by its fields. The object is made through the type registry and filled by the reader.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/io/DataNode.h"
#include "engine/io/ReadContext.h"
#include "engine/io/Resources.h"

namespace Engine::IO {

struct LoadedDataAsset {
  std::string path;  // resource path
  std::unique_ptr<Reflected> asset;
};

// `base`, when given, is the type every asset must be (or derive from).
std::unique_ptr<Reflected> ReadDataAsset(const DataDocument& doc, const ReadContext& context = {},
                                         const TypeInfo* base = nullptr);
std::unique_ptr<Reflected> LoadDataAsset(const Resources& resources, std::string_view path,
                                         const ReadContext& context = {}, const TypeInfo* base = nullptr);
// Every data file of the folder, in listing order (sorted by path).
std::vector<LoadedDataAsset> LoadDataAssets(const Resources& resources, std::string_view folder,
                                            const ReadContext& context = {}, const TypeInfo* base = nullptr,
                                            bool recursive = false);

template <class T>
std::unique_ptr<T> LoadDataAsset(const Resources& resources, std::string_view path, const ReadContext& context = {}) {
  return std::unique_ptr<T>(static_cast<T*>(LoadDataAsset(resources, path, context, &TypeOf<T>()).release()));
}

}  // namespace Engine::IO
