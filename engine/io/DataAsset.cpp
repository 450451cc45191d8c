/*
 * Builds reflected objects from data files. The loaders fetch a document through Resources and
 * pass it to ReadDataAsset, which resolves the class, checks it, creates the object and has its
 * fields read. Bad input ends in a DataError.
 */
#include "engine/io/DataAsset.h"

#include <fmt/format.h>

#include "engine/io/DataError.h"
#include "engine/io/DataLimits.h"
#include "engine/io/DataReader.h"

namespace Engine::IO {

std::unique_ptr<Reflected> ReadDataAsset(const DataDocument& doc, const ReadContext& context, const TypeInfo* base) {
  if (!doc.root.IsMap()) throw DataError(doc.file, doc.root.line, "", "expected a map starting with \"class\"");
  const DataNode* cls = doc.root.Find("class");
  if (!cls) throw DataError(doc.file, doc.root.line, "class", "a data asset must name its class");
  const int line = doc.root.KeyLine("class");
  if (!cls->IsScalar()) throw DataError(doc.file, line, "class", "expected a type name");
  const TypeInfo* type = context.Registry().FindAny(cls->text);
  // Only plain text is passed to DescribeMissing; anything else is quoted before it enters the
  // message.
  if (!type) throw DataError(doc.file, line, "class", IsPlainText(cls->text) ? context.Registry().DescribeMissing(cls->text) : "unknown type " + QuoteText(cls->text));
  if (!type->reflected || !type->create)
    throw DataError(doc.file, line, "class", fmt::format("type \"{}\" cannot be made from data", type->fullName));
  // Checked before creation. The typed LoadDataAsset template relies on it for its static_cast.
  if (base && !type->IsA(*base))
    throw DataError(doc.file, line, "class", fmt::format("type \"{}\" is not a {}", type->fullName, base->fullName));
  std::unique_ptr<Reflected> asset = type->create();
  const ReadScope scope{doc.file, context, nullptr};
  // The class key chose the type and was already consumed, so it is named separately from the
  // fields.
  ReadFields(doc.root, *type, static_cast<void*>(asset.get()), scope, {}, {"class"});
  return asset;
}

std::unique_ptr<Reflected> LoadDataAsset(const Resources& resources, std::string_view path,
                                         const ReadContext& context, const TypeInfo* base) {
  return ReadDataAsset(resources.LoadData(path), context, base);
}

// A DataError in one file ends the whole load, and the assets read so far are released.
std::vector<LoadedDataAsset> LoadDataAssets(const Resources& resources, std::string_view folder,
                                            const ReadContext& context, const TypeInfo* base, bool recursive) {
  std::vector<LoadedDataAsset> out;
  for (const auto& entry : resources.List(folder, recursive)) {
    const std::string ext = entry.file.extension().string();
    // The comparison is case-sensitive, so a file ending in ".YAML" is skipped.
    if (ext != ".yaml" && ext != ".yml" && ext != ".json") continue;
    out.push_back({entry.path, ReadDataAsset(resources.LoadDataFile(entry.file), context, base)});
  }
  return out;
}

}  // namespace Engine::IO
