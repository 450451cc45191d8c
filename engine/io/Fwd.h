#pragma once
// Forward declarations of the resource and data module.

namespace Engine::IO {
class DataError;
struct DataNode;
struct DataDocument;
class Resources;
struct ResourceEntry;
struct ReadContext;
struct WriteContext;
class LayerTable;
class Template;
}  // namespace Engine::IO
