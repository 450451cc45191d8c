#pragma once
// A parsed YAML or JSON document as one small tree that remembers the line of every value and key.
// Readers work on this tree, so YAML and JSON share one reader and one set of error messages, and
// nothing outside the engine sees a parser library type.
#include <string>
#include <string_view>
#include <vector>

namespace Engine::IO {

struct DataMapEntry;

struct DataNode {
  enum class Kind { Null, Scalar, Sequence, Map };
  // YAML plain scalars carry no type; quoted YAML scalars and JSON values do.
  enum class ScalarType { Plain, String, Number, Bool };

  Kind kind = Kind::Null;
  ScalarType scalarType = ScalarType::Plain;
  std::string text;                   // Scalar
  int line = 0;                       // 1-based
  std::vector<DataNode> items;        // Sequence
  std::vector<DataMapEntry> entries;  // Map, in document order

  bool IsNull() const { return kind == Kind::Null; }
  bool IsScalar() const { return kind == Kind::Scalar; }
  bool IsSequence() const { return kind == Kind::Sequence; }
  bool IsMap() const { return kind == Kind::Map; }
  const DataNode* Find(std::string_view key) const;  // Map entry by key, nullptr when absent
  int KeyLine(std::string_view key) const;            // line of that key, else this node's line
};

struct DataMapEntry {
  std::string key;
  int line = 0;  // line of the key
  DataNode value;
};

// A whole document and the file it came from (as written in messages).
struct DataDocument {
  std::string file;
  DataNode root;
};

// Parse text; malformed text throws DataError with the file and line.
DataDocument ParseYaml(std::string_view text, std::string file);
DataDocument ParseJson(std::string_view text, std::string file);

}  // namespace Engine::IO
