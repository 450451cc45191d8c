#pragma once
// Reads YAML and JSON into registered types through their reflected fields: numbers, strings,
// enums (by name or number), vectors ([x, y, z] or {x:, y:, z:}), colours ("#rrggbb[aa]",
// [r, g, b, a] or {r:, g:, b:, a:}), rotations (Euler degrees [x, y, z] or {x:, y:, z:, w:}),
// lists, nested records and assets by name. Fields a document does not mention keep their values.
// Any problem throws DataError naming the file, the line and the key.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"
#include "engine/io/DataNode.h"
#include "engine/io/ReadContext.h"

namespace Engine::IO {

// Resolves object and component references ({ref: path}); templates provide one.
class RefSource {
 public:
  virtual ~RefSource() = default;
  // The target in the field's pointer convention (Object* or Reflected*). Throws DataError when the
  // path leads nowhere. With `checkOnly` the result is not used.
  virtual void* Resolve(std::string_view path, const ValueType& type, const DataNode& node,
                        const std::string& key, bool checkOnly) = 0;
};

struct ReadScope {
  const std::string& file;
  const ReadContext& context;
  RefSource* refs = nullptr;
};

// One value into `dst` (the field's storage); a null `dst` checks the value and writes nothing.
void ReadValue(const DataNode& node, const ValueType& type, void* dst, const ReadScope& scope,
               const std::string& key);
// The entries of a map into the fields of `type`; `instance` follows the field convention (the
// Reflected* for reflected types), null checks only. Keys in `skip` are the caller's.
void ReadFields(const DataNode& map, const TypeInfo& type, void* instance, const ReadScope& scope,
                const std::string& keyPrefix = {}, std::initializer_list<std::string_view> skip = {});

// Whole documents. Each checks everything first, so a bad document leaves the object unchanged.
void ReadDocument(const DataDocument& doc, const TypeInfo& type, void* instance, const ReadContext& context = {});
void ReadDocument(const DataDocument& doc, Reflected& object, const ReadContext& context = {});
void ReadYaml(std::string_view text, const std::string& file, Reflected& object, const ReadContext& context = {});
void ReadJson(std::string_view text, const std::string& file, Reflected& object, const ReadContext& context = {});
// Overwrites the fields a JSON object names, by field name, keeping every other field (remote
// configuration). Bad data changes nothing.
void OverwriteFromJson(std::string_view json, const std::string& file, Reflected& object,
                       const ReadContext& context = {});

}  // namespace Engine::IO
